/*
 * A yes-or-no confirmation before a user preset is deleted. The editor passes in the preset name,
 * which is painted as a question. Confirming sends the delete action and then the closing change
 * message. Cancelling sends only the closing message.
 */
#include "overlays/DeleteUserPresetOverlay.h"

namespace brevalon
{

namespace
{
constexpr int panelW = 320, panelH = 110;
// Both buttons are placed from the right and bottom edges of the component, offset by the panel
// position.
constexpr int confirmRight = 119, confirmBottom = 37, confirmWidth = 110, buttonHeight = 26;
// The cancel button sits 82 pixels left of the confirm button and is 80 wide, leaving a 2-pixel
// gap.
constexpr int cancelGap = 82, cancelWidth = 80;
constexpr int paragraphBaseline = 30;
} // namespace

DeleteUserPresetOverlay::DeleteUserPresetOverlay (const juce::String& titleText)
    : WindowOverlay (titleText)
{
    panelWidth = panelW;
    panelHeight = panelH;
    for (auto* button : { &confirmButton, &cancelButton })
    {
        button->setTooltip ({});
        button->addListener (this);
        addAndMakeVisible (*button);
    }
}

DeleteUserPresetOverlay::~DeleteUserPresetOverlay()
{
    confirmButton.removeListener (this);
    cancelButton.removeListener (this);
}

void DeleteUserPresetOverlay::setPresetName (const juce::String& name)
{
    presetName = name;
    // The question is built from the name at paint time, so a new name needs a repaint.
    repaint();
}

juce::String DeleteUserPresetOverlay::getQuestion() const
{
    return "You are about to delete \"" + presetName + "\", are you sure?";
}

void DeleteUserPresetOverlay::resized()
{
    WindowOverlay::resized();
    const int x0 = panelBounds.getX(), y0 = panelBounds.getY();
    confirmButton.setBounds (getWidth() - x0 - confirmRight, getHeight() - y0 - confirmBottom, confirmWidth, buttonHeight);
    cancelButton.setBounds (confirmButton.getX() - cancelGap, confirmButton.getY(), cancelWidth, buttonHeight);
}

void DeleteUserPresetOverlay::paint (juce::Graphics& g)
{
    drawWindow (g, title);
    drawHighlightedParagraph (g, getQuestion(), contentBounds.getX(), contentBounds.getY() + paragraphBaseline, contentBounds.getWidth(),
                              juce::Colours::black);
}

void DeleteUserPresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &confirmButton)
    {
        // The action is sent before the change message, so the editor handles the deletion while
        // the overlay still exists.
        sendActionMessage (overlayActions::deleteUserPreset);
        sendChangeMessage();
    }
    else if (button == &cancelButton)
    {
        sendChangeMessage();
    }
    else
    {
        WindowOverlay::buttonClicked (button);
    }
}

} // namespace brevalon
