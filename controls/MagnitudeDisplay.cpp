/*
 * Builds the magnitude display from three stacked layers, forwards the rate, curve and marker to
 * them, and sets their visibility and dimming from the rate and the bypass state. The display and
 * the background cache themselves as images, so snapToPixels offsets stop at them. Its own paint
 * draws only the header.
 */
#include "controls/MagnitudeDisplay.h"

#include "controls/TextLine.h"
#include "resources/SharedTypefaces.h"

namespace brevalon
{

namespace
{
// Layout: the plot starts right of the level labels and below the header, and leaves room for
// the frequency labels at the bottom.
constexpr int plotLeft = MagnitudeDisplayBackground::plotLeft;
constexpr int plotTop = MagnitudeDisplayBackground::plotTop;
constexpr int plotHeightReserve = MagnitudeDisplayBackground::plotHeightReserve;
constexpr int headerHeight = 18;
const juce::Colour titleColour (0xFF3399FF);
} // namespace

MagnitudeDisplay::MagnitudeDisplay()
{
    plot.setFillUnderCurve (true);
    // This order stacks the plot above the background and the message above both.
    addAndMakeVisible (background);
    addAndMakeVisible (plot);
    addAndMakeVisible (message);
    // The initial rate fails the check, so the plot starts hidden while the message, added
    // visible, shows.
    plot.setVisible (isFilteredRate (sampleRate));
    setBufferedToImage (true);
    background.setBufferedToImage (true);
}

MagnitudeDisplay::~MagnitudeDisplay() = default;

void MagnitudeDisplay::setSampleRate (double rate)
{
    if (rate == sampleRate)
        return;
    // Both layers get the rate so their axes agree; the display keeps its own copy for the header
    // and rate checks.
    background.setSampleRate (rate);
    plot.setSampleRate (rate);
    sampleRate = rate;
    nyquist = (float)(rate * 0.5);

    // The filter is off at an unsupported rate: no curve, the message instead.
    const bool supported = isFilteredRate (rate);
    // Examples: at 48 kHz (below the range) the bandwidth text shows; at 96 kHz the plot shows at
    // full opacity; at 768 kHz the too-high text shows.
    message.setRateAboveRange (rate > highestFilteredRate);
    message.setVisible (! supported);
    plot.setVisible (supported);
    background.setAlpha (supported ? 1.0f : dimmedAlpha);
    plot.setAlpha (supported ? 1.0f : dimmedAlpha);
    // The header dims with an unsupported rate.
    repaint (0, 0, getWidth(), headerHeight);
}

void MagnitudeDisplay::setCurve (const double* frequencies, const double* levels, int count)
{
    background.setCurve (frequencies, levels, count);
    plot.setCurve (frequencies, levels, count);
}

void MagnitudeDisplay::showBypassed (bool on)
{
    if (on == bypassedLook)
        return;
    bypassedLook = on;
    // The alpha covers the whole display with its layers, so a dimmed background under a bypassed
    // display shows at 0.3 × 0.3 = 0.09.
    setAlpha (on ? dimmedAlpha : 1.0f);
    repaint();
}

void MagnitudeDisplay::setMarkerFrequency (double hz)
{
    plot.setMarkerFrequency (hz);
}

float MagnitudeDisplay::getHeaderAlpha() const noexcept
{
    return bypassedLook || ! isFilteredRate (sampleRate) ? dimmedAlpha : 1.0f;
}

void MagnitudeDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    background.setBounds (0, 0, w, h);
    // The background computes its label and grid positions from these same plot bounds.
    plot.setBounds (plotLeft, plotTop, w - plotLeft, h - plotHeightReserve);
    message.setBounds (0, 0, w, h);
}

void MagnitudeDisplay::paint (juce::Graphics& g)
{
    const float alpha = getHeaderAlpha();
    drawTextLine (g, "dB", SharedTypefaces::getRegularFont (13.0f), juce::Colours::white.withAlpha (alpha), { 0, 0, 19, headerHeight },
                  juce::Justification::centredRight);
    drawTextLine (g, "Frequency response", SharedTypefaces::getBoldFont (13.0f), titleColour.withAlpha (alpha),
                  { 27, 0, getWidth() - 27, headerHeight }, juce::Justification::centredLeft);
}

} // namespace brevalon
