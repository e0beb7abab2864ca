/*
 * Maps a frequency parameter logarithmically between its bounds and formats it as Hz or kHz. The
 * constructor and `setRange` cache the natural logs of the bounds, which both mapping directions
 * use. Parsing accepts a plain number, a number containing k, or the base class's special texts.
 * The bounds must be positive for their logs to exist.
 */
#include "params/FrequencyParameter.h"

#include "params/NumberText.h"

#include <cmath>

namespace brevalon
{

FrequencyParameter::FrequencyParameter (double minimumHz, double maximumHz, double defaultHz)
    : Parameter ("freqParam", "Frequency", "Hz", minimumHz, maximumHz, defaultHz, 1, {}, rateDependent),
      logMinimum (std::log (minimumHz)),
      logMaximum (std::log (maximumHz))
{
    jassert (minimumHz > 0.0 && maximumHz > 0.0);
    // The base constructor could only use the linear mapping.
    resetToDefaultWithoutMarking();
}

void FrequencyParameter::setRange (double newMinimum, double newMaximum)
{
    Parameter::setRange (newMinimum, newMaximum);
    logMinimum = std::log (newMinimum);
    logMaximum = std::log (newMaximum);
}

double FrequencyParameter::normalisedToPlain (float x) const noexcept
{
    if (x <= 0.0f)
        return minimum;
    if (x >= 1.0f)
        return maximum;
    // Equal steps of x multiply the frequency by equal ratios: with bounds 20 and 20000 Hz, x =
    // 0.5 gives about 632 Hz. The two ends return the bounds exactly, not `exp(log(bound))`.
    return std::exp (logMinimum + (logMaximum - logMinimum) * static_cast<double> (x));
}

float FrequencyParameter::plainToNormalised (double v) const noexcept
{
    const double span = logMaximum - logMinimum;
    // Equal bounds, or a bound of zero, give a zero, infinite or NaN span. Such a span yields 0
    // instead of a division; the negated test also lets NaN through to this return.
    if (! (span != 0.0) || ! std::isfinite (span))
        return 0.0f;
    return static_cast<float> ((std::log (clampToRange (v)) - logMinimum) / span);
}

juce::String FrequencyParameter::textForPlain (double x) const
{
    return frequencyText (x, false);
}

juce::String FrequencyParameter::textWithUnitForPlain (double x) const
{
    const bool special = (x <= minimum && minimumText.isNotEmpty()) || (x >= maximum && maximumText.isNotEmpty());
    if (unit.isEmpty() || special)
        return frequencyText (x, true);
    // Up to 2500 the text is whole Hz, above it kHz with one decimal, matching `frequencyText`'s
    // scaled branch: 2500 reads "2500 Hz" and 2600 reads "2.6 kHz".
    return frequencyText (x, true) + (x <= 2500.0 ? " Hz" : " kHz");
}

bool FrequencyParameter::parsePlain (const juce::String& text, double& value) const
{
    double number = 0.0;
    if (NumberText::readNumber (text.replaceCharacter (',', '.'), number))
    {
        // A comma is read as a decimal point. Any k means kilohertz. Without a k, a number below
        // the minimum that fits only when read as kHz is scaled: with bounds 20 to 20000 Hz, 5
        // becomes 5000 Hz, while 25 stays 25 Hz.
        const bool inKilohertz = text.containsIgnoreCase ("k");
        const bool onlyKilohertzFits = number < minimum && number * 1000.0 >= minimum && number * 1000.0 <= maximum;
        value = clampToRange (inKilohertz || onlyKilohertzFits ? number * 1000.0 : number);
        return true;
    }
    // Text that is not a number falls back to `parseSpecialText`.
    return parseSpecialText (text, false, value);
}

juce::String FrequencyParameter::frequencyText (double x, bool scaled) const
{
    if (x <= minimum && minimumText.isNotEmpty())
        return minimumText;
    if (x >= maximum && maximumText.isNotEmpty())
        return maximumText;
    if (scaled && x <= 2500.0)
        return NumberText::formatInteger (NumberText::roundHalfUp (x));
    if (scaled)
    {
        // The value as processing reads it (rounded to the decimals), to the nearest 0.1 kHz, an
        // exact tie upwards: the corner the filter is designed for. Hundreds of Hz keep a tie
        // such as 21050 exact (21.05 kHz in binary lies a little off it).
        return NumberText::formatFixed (roundToDecimals (roundValue (x) / 100.0, 0) / 10.0, 1);
    }
    // Unscaled text keeps the parameter's own decimals; with none, it is rounded half up to an
    // integer.
    if (decimals > 0)
        return NumberText::formatFixed (roundToDecimals (x, decimals), decimals);
    return NumberText::formatInteger (NumberText::roundHalfUp (x));
}

} // namespace brevalon
