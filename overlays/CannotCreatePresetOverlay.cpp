#include "overlays/CannotCreatePresetOverlay.h"

#include "controls/SharedTypefaces.h"

namespace brevalon
{

namespace
{
constexpr int panelW = 320, panelH = 110;
constexpr int okRight = 94, okBottom = 36, okWidth = 80, okHeight = 22;
constexpr int paragraphBaseline = 30;
// A longer paragraph (a failure naming a file and the system's reason) makes the panel taller,
// up to this height; the room below the text holds the button.
constexpr int maximumPanelHeight = 230;
constexpr int contentSides = 28, roomBelowParagraph = 70;

int panelHeightFor (const juce::String& paragraph)
{
    juce::GlyphArrangement lines;
    lines.addJustifiedText (SharedTypefaces::getRegularFont (AbstractOverlay::paragraphFontHeight), paragraph, 0.0f, 0.0f,
                            (float)(panelW - contentSides), juce::Justification::left);
    const int textHeight = juce::roundToInt (lines.getBoundingBox (0, -1, true).getHeight());
    return juce::jlimit (panelH, maximumPanelHeight, textHeight + roomBelowParagraph);
}
} // namespace

CannotCreatePresetOverlay::CannotCreatePresetOverlay (const juce::String& titleText, const juce::String& paragraphText)
    : WindowOverlay (titleText),
      text (paragraphText)
{
    panelWidth = panelW;
    panelHeight = panelHeightFor (paragraphText);
    okButton.setTooltip ({});
    okButton.addListener (this);
    addAndMakeVisible (okButton);
}

CannotCreatePresetOverlay::~CannotCreatePresetOverlay()
{
    okButton.removeListener (this);
}

void CannotCreatePresetOverlay::resized()
{
    WindowOverlay::resized();
    okButton.setBounds (getWidth() - panelBounds.getX() - okRight, getHeight() - panelBounds.getY() - okBottom, okWidth, okHeight);
}

void CannotCreatePresetOverlay::paint (juce::Graphics& g)
{
    drawWindow (g, title);
    drawHighlightedParagraph (g, text, contentBounds.getX(), contentBounds.getY() + paragraphBaseline, contentBounds.getWidth(),
                              juce::Colours::black);
}

void CannotCreatePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        sendChangeMessage();
    else
        WindowOverlay::buttonClicked (button);
}

} // namespace brevalon
