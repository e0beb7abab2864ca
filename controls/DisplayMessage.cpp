/*
 * Paints the two-line bypass notice around the vertical middle. setRateAboveRange picks the first
 * line and repaints only when that choice changes.
 */
#include "controls/DisplayMessage.h"

#include "controls/TextLine.h"

namespace brevalon
{

const char* const DisplayMessage::bandwidthText = "System bandwidth close to audible bandwidth";
const char* const DisplayMessage::rateTooHighText = "Sample rate too high for the filter";
const char* const DisplayMessage::bypassedText = "Filter bypassed";

DisplayMessage::DisplayMessage()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

void DisplayMessage::setRateAboveRange (bool above)
{
    if (above == rateAboveRange)
        return;
    rateAboveRange = above;
    repaint();
}

juce::String DisplayMessage::getFirstLine() const
{
    // While the flag is false, its starting state, the bandwidth text shows.
    return rateAboveRange ? rateTooHighText : bandwidthText;
}

void DisplayMessage::paint (juce::Graphics& g)
{
    const int middle = getHeight() / 2;
    // The first line's box ends at the middle and the second's starts there, so the pair is
    // centred vertically.
    drawBoldWhiteText (g, getFirstLine(), 13.0f, middle - textLineHeight, getWidth(), juce::Justification::centred);
    drawBoldWhiteText (g, bypassedText, 13.0f, middle, getWidth(), juce::Justification::centred);
}

} // namespace brevalon
