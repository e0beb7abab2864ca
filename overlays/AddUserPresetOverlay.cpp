/*
 * The preset-naming dialog. Its name field restricts input; each text change re-checks the name
 * against the state engine and enables or disables the confirm button. Acceptance comes from the
 * confirm button or from Enter. It stores the trimmed name, then sends the action message and the
 * closing change message in that order. Cancel and Escape send only the change message. A
 * protected constructor lets derived dialogs change the action, the button label, the paragraph
 * and the availability rule.
 */
#include "overlays/AddUserPresetOverlay.h"

#include "state/StateEngine.h"

namespace brevalon
{

namespace
{
constexpr int panelW = 330;
constexpr int panelH = 221;

// Offsets from the panel and content edges.
constexpr int nameEditorRight = 195, nameEditorTop = 51, nameEditorWidth = 180, nameEditorHeight = 20;
// The keyboard spans the full content width below the name field.
constexpr int keyboardTop = 76, keyboardHeight = 100;
constexpr int confirmRight = 134, confirmBottom = 35, confirmWidth = 120, buttonHeight = 26;
// The cancel button starts 82 pixels left of the confirm button and is 80 wide, which leaves a
// 2-pixel gap between them.
constexpr int cancelGap = 82, cancelWidth = 80;
constexpr int paragraphBaseline = 30;
constexpr int labelTop = 52, labelWidth = 110, labelHeight = 21;

const juce::Colour textColour = juce::Colours::black;
} // namespace

// The public constructor delegates to the protected one, using the add-preset action, label and
// paragraph.
AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& titleText, StateEngine* engine)
    : AddUserPresetOverlay (titleText, engine, overlayActions::addUserPreset, "Create preset",
                            "You are about to create a new global user preset. It will persist across plug-in instances and "
                            "sessions.")
{
}

AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& titleText, StateEngine* engine, const juce::String& action,
                                            const juce::String& confirmText, const juce::String& paragraph)
    : WindowOverlay (titleText),
      confirmButton (confirmText),
      acceptAction (action),
      stateEngine (engine),
      paragraphText (paragraph)
{
    panelWidth = panelW;
    panelHeight = panelH;

    // Typing and pasting are limited to 32 characters from `allowedNameCharacters`. Anything else
    // never reaches the field, so the checks below see only allowed text.
    nameEditor.setInputRestrictions (maximumNameLength, allowedNameCharacters);
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);

    for (auto* button : { &confirmButton, &cancelButton })
    {
        button->setTooltip ({});
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    keyboard.addChangeListener (this);
    addAndMakeVisible (keyboard);

    // The field starts empty.
    confirmButton.setEnabled (false);
}

AddUserPresetOverlay::~AddUserPresetOverlay()
{
    keyboard.removeChangeListener (this);
    confirmButton.removeListener (this);
    cancelButton.removeListener (this);
    nameEditor.removeListener (this);
}

void AddUserPresetOverlay::resized()
{
    WindowOverlay::resized();
    const int x0 = panelBounds.getX(), y0 = panelBounds.getY();
    const int cx = contentBounds.getX(), cy = contentBounds.getY();

    // The field's x is measured back from `getWidth() - x0`. For example, a width of 600 and x0 of
    // 135 give 600 - 135 - 195 = 270.
    nameEditor.setBounds (getWidth() - x0 - nameEditorRight, cy + nameEditorTop, nameEditorWidth, nameEditorHeight);
    keyboard.setBounds (cx, cy + keyboardTop, contentBounds.getWidth(), keyboardHeight);
    confirmButton.setBounds (getWidth() - x0 - confirmRight, y0 + panelHeight - confirmBottom, confirmWidth, buttonHeight);
    cancelButton.setBounds (confirmButton.getX() - cancelGap, confirmButton.getY(), cancelWidth, buttonHeight);
}

void AddUserPresetOverlay::paint (juce::Graphics& g)
{
    drawWindow (g, title);
    const int cx = contentBounds.getX(), cy = contentBounds.getY();
    drawHighlightedParagraph (g, paragraphText, cx, cy + paragraphBaseline, contentBounds.getWidth(), textColour);
    drawHighlightedText (g, "New preset name:", cx + 1, cy + labelTop, labelWidth, labelHeight, false, juce::Justification::centredLeft,
                         true, textColour, paragraphFontHeight);
}

juce::String AddUserPresetOverlay::enteredName() const
{
    return nameEditor.getText().trim();
}

bool AddUserPresetOverlay::isTaken (const juce::String& name) const
{
    // Without a state engine, no name counts as taken.
    return stateEngine != nullptr && stateEngine->programNameExists (name);
}

bool AddUserPresetOverlay::isNameAvailable (const juce::String& name) const
{
    // Virtual, so a derived dialog can accept a name that already exists (for example, its own
    // current one).
    return ! isTaken (name);
}

void AddUserPresetOverlay::updateConfirmButton()
{
    const auto name = enteredName();
    // Spaces are trimmed first, so a name made only of spaces keeps the button disabled.
    confirmButton.setEnabled (name.isNotEmpty() && isNameAvailable (name));
}

void AddUserPresetOverlay::parentHierarchyChanged()
{
    // This runs on every change to the parent chain. The isShowing check grabs the focus only once
    // the dialog is actually on screen.
    if (isShowing())
        focusOverlay();
}

void AddUserPresetOverlay::focusOverlay()
{
    // The check avoids grabbing focus again when the field already has it.
    if (! nameEditor.hasKeyboardFocus (false))
        nameEditor.grabKeyboardFocus();
}

void AddUserPresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    updateConfirmButton();
}

void AddUserPresetOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Enter follows the confirm button's rule: a refused name is not accepted either.
    const auto name = enteredName();
    if (name.isNotEmpty() && isNameAvailable (name))
        accept();
}

void AddUserPresetOverlay::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    sendChangeMessage();
}

void AddUserPresetOverlay::accept()
{
    // The name is stored before either message is sent, so the editor can read it when the
    // asynchronous action message arrives.
    presetName = enteredName();
    sendActionMessage (acceptAction);
    sendChangeMessage();
}

void AddUserPresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &confirmButton)
        accept();
    else if (button == &cancelButton)
        sendChangeMessage();
    else
        WindowOverlay::buttonClicked (button);
}

} // namespace brevalon
