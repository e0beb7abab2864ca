/*
 * Paints the display's static parts: frequency labels chosen by the Nyquist frequency, level
 * labels every 20 dB and vertical grid lines. They are placed with the plot's axis functions. This
 * layer covers the whole display while the plot is offset by plotLeft and plotTop, so positions
 * here add that offset.
 */
#include "controls/MagnitudeDisplayBackground.h"

#include "controls/MagnitudePlot.h"
#include "controls/TextLine.h"

namespace brevalon
{

namespace
{
const juce::Colour gridColour (0xFF222222);
constexpr double wideAxisRate = 88200.0;
constexpr int levelLabelStepDb = 20;
constexpr int lowestLevelLabelDb = 80;
} // namespace

juce::Array<double> MagnitudeDisplayBackground::getLabelledFrequencies() const
{
    // Narrow axes (up to 44.1 kHz) get a label every 10 kHz, wide ones a 1-2-5 series.
    static const juce::Array<double> narrowAxis{ 10000.0, 20000.0, 30000.0, 40000.0, 50000.0 };
    static const juce::Array<double> wideAxis{ 10000.0, 20000.0, 50000.0, 100000.0, 200000.0 };

    juce::Array<double> labelled;
    // Examples: a 96 kHz rate (Nyquist 48 kHz) uses the narrow set and stops before 50k. A 192 kHz
    // rate (Nyquist 96 kHz) uses the wide set and labels 10k, 20k and 50k.
    for (double frequency : (nyquist < wideAxisRate ? narrowAxis : wideAxis))
    {
        if (frequency > nyquist)
            break;
        labelled.add (frequency);
    }
    return labelled;
}

juce::String MagnitudeDisplayBackground::labelFor (double frequency)
{
    // Rounds to the nearest kHz: 20000 gives "20k", 15500 gives "16k".
    return juce::String ((int)(frequency / 1000.0 + 0.5)) + "k";
}

juce::Rectangle<int> MagnitudeDisplayBackground::frequencyLabelArea (double frequency) const
{
    const int column = frequencyToColumn (frequency, getWidth() - plotLeft, nyquist);
    // For column 60 the box starts at 59 + 2 = 61, so its centre, 81, is column + plotLeft − 1,
    // the grid line's x. The box sits 16 units above the bottom.
    return { (int)((float)column - 0.5f) + 2, getHeight() - 40 + 24, 40, textLineHeight };
}

juce::Rectangle<int> MagnitudeDisplayBackground::levelLabelArea (int levelDb) const
{
    // Uses the plot's height and adds plotTop, matching where the plot layer sits.
    const float y = (float)plotTop + MagnitudePlot::levelToY (levelDb, getHeight() - plotHeightReserve);
    return { -8, juce::roundToInt (y) - textLineHeight / 2, 27, textLineHeight };
}

juce::Rectangle<float> MagnitudeDisplayBackground::gridLineArea (double frequency) const
{
    const int column = frequencyToColumn (frequency, getWidth() - plotLeft, nyquist);
    const float top = 25.0f;
    // The line runs from 25 down to the top of the frequency labels.
    return { (float)(column + plotLeft - 1), top, 1.0f, (float)(getHeight() - 40 + 24) - top };
}

void MagnitudeDisplayBackground::paint (juce::Graphics& g)
{
    // Nothing is drawn before the owner has supplied a curve.
    if (! hasCurve())
        return;

    for (double frequency : getLabelledFrequencies())
    {
        const auto area = frequencyLabelArea (frequency);
        drawRegularText (g, labelFor (frequency), 12.0f, juce::Colours::white, area.getX(), area.getY(), area.getWidth(),
                         juce::Justification::centred);
    }

    // Labels 0, −20, −40, −60 and −80.
    for (int level = 0; level <= lowestLevelLabelDb; level += levelLabelStepDb)
    {
        const auto area = levelLabelArea (-level);
        drawRegularText (g, juce::String (-level), 13.0f, juce::Colours::white, area.getX(), area.getY(), area.getWidth(),
                         juce::Justification::centredRight);
    }

    g.setColour (gridColour);
    for (double frequency : { 20000.0, 30000.0, 40000.0, 50000.0, 60000.0, 70000.0, 80000.0, 90000.0, 100000.0, 200000.0 })
        g.fillRect (snapToPixels (g, gridLineArea (frequency)));
}

} // namespace brevalon
