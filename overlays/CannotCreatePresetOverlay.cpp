#include "overlays/CannotCreatePresetOverlay.h"

#include "resources/SharedTypefaces.h"

namespace brevalon
{

namespace
{
constexpr int panelW = 320, panelH = 110;
constexpr int okRight = 94, okBottom = 36, okWidth = 80, okHeight = 22;
constexpr int paragraphBaseline = 30;
// Up to three lines of text share the panel's height with the button beside the last line. A
// longer paragraph (a failure naming a file and the system's reason) makes the panel taller by
// its extra lines and a row for the button below them, up to the editor's height.
constexpr int linesBesideButton = 3, buttonRow = 26, maximumPanelHeight = 230, contentSides = 28;

int panelHeightFor (const juce::String& paragraph)
{
    const auto font = SharedTypefaces::getRegularFont (AbstractOverlay::paragraphFontHeight);
    juce::GlyphArrangement lines;
    lines.addJustifiedText (font, paragraph, 0.0f, 0.0f, (float)(panelW - contentSides), juce::Justification::left);
    const auto lineHeight = font.getHeight();
    const int count = juce::roundToInt (lines.getBoundingBox (0, -1, true).getHeight() / lineHeight);
    if (count <= linesBesideButton)
        return panelH;
    return juce::jmin (maximumPanelHeight, panelH + juce::roundToInt ((float)(count - linesBesideButton) * lineHeight) + buttonRow);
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
