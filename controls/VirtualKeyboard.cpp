/*
 * An on-screen keyboard that types into a target editor: three letter rows, a digit block to their
 * right, and shift, space and backspace keys. Its keys never take focus, and every click hands
 * focus back to the editor. Shift starts on, and typing a character turns it off, which lowers the
 * letters.
 */
#include "controls/VirtualKeyboard.h"

namespace brevalon
{

namespace
{
// The gap between the letter rows and the digit block, and the bottom row.
constexpr int digitBlockGap = 9;
constexpr int bottomRowY = 63;
constexpr int shiftWidth = 41;
constexpr int spaceWidth = 146;
constexpr int backWidth = 41;
constexpr int wideKeyWidth = 41;
} // namespace

VirtualKeyboard::VirtualKeyboard (juce::TextEditor* target)
    : targetEditor (target)
{
    for (auto* button : { &shiftButton, &spaceButton, &backButton })
        setUpButton (*button);

    addKeys (firstRowKeys, firstRow);
    addKeys (secondRowKeys, secondRow);
    addKeys (thirdRowKeys, thirdRow);
    addKeys (digitKeys, digitRow);

    shiftButton.setClickingTogglesState (true);
    // The synchronous notification runs buttonClicked at once, since the listener is already
    // attached, so the letters start in upper case.
    shiftButton.setToggleState (true, juce::sendNotificationSync);
    // Only the keys catch clicks: the empty area around them may cover other controls.
    setInterceptsMouseClicks (false, true);
    setSize (totalWidth, totalHeight);
}

VirtualKeyboard::~VirtualKeyboard()
{
    // Detaches from every button while the buttons still exist.
    for (auto* button : { &shiftButton, &spaceButton, &backButton })
        button->removeListener (this);
    for (auto* row : { &firstRowKeys, &secondRowKeys, &thirdRowKeys, &digitKeys })
        for (auto* key : *row)
            key->removeListener (this);
}

void VirtualKeyboard::setTargetEditor (juce::TextEditor* editor)
{
    // May be null; clicks then only toggle shift.
    targetEditor = editor;
}

void VirtualKeyboard::setUpButton (juce::TextButton& button)
{
    button.setTooltip ({});
    // Keys never take the focus from the text field.
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
    button.addListener (this);
    addAndMakeVisible (button);
}

void VirtualKeyboard::addKeys (juce::OwnedArray<juce::TextButton>& row, const char* characters)
{
    for (auto* c = characters; *c != 0; ++c)
        setUpButton (*row.add (new juce::TextButton (juce::String::charToString ((juce::juce_wchar) (unsigned char)*c))));
}

juce::TextButton* VirtualKeyboard::findKey (juce::juce_wchar character) const
{
    // Case is ignored, so a letter key is found whichever case shift shows.
    const auto wanted = juce::String::charToString (character);
    for (auto* row : { &firstRowKeys, &secondRowKeys, &thirdRowKeys, &digitKeys })
        for (auto* key : *row)
            if (key->getButtonText().equalsIgnoreCase (wanted))
                return key;
    return nullptr;
}

void VirtualKeyboard::resized()
{
    for (int i = 0; i < firstRowKeys.size(); ++i)
        firstRowKeys[i]->setBounds (keyPitch * i, 0, keySize, keySize);
    for (int i = 0; i < secondRowKeys.size(); ++i)
        secondRowKeys[i]->setBounds (10 + keyPitch * i, keyPitch, keySize, keySize);
    for (int i = 0; i < thirdRowKeys.size(); ++i)
        thirdRowKeys[i]->setBounds (keyPitch + keyPitch * i, 2 * keyPitch, keySize, keySize);

    // 7 8 9 / 4 5 6 / 1 2 3 / a wide 0 and ",".
    const int blockX = keyPitch * firstRowKeys.size() + digitBlockGap;
    const int count = digitKeys.size();
    for (int j = 0; j < count; ++j)
    {
        int column = j % 3, width = keySize;
        // With eleven digit keys, index 9 (the 0) takes column 0 at the wider width. Index 10
        // takes column 10 % 3 + 1 = 2. Both sit on row 10 / 3 = 3.
        if (j == count - 2)
        {
            column = 0;
            width = wideKeyWidth;
        }
        else if (j == count - 1)
        {
            column = j % 3 + 1;
        }
        digitKeys[j]->setBounds (blockX + keyPitch * column, keyPitch * (j / 3), width, keySize);
    }

    shiftButton.setBounds (0, bottomRowY, shiftWidth, keySize);
    // Each bottom key starts one unit right of the previous key's right edge.
    spaceButton.setBounds (shiftButton.getRight() + 1, bottomRowY, spaceWidth, keySize);
    backButton.setBounds (spaceButton.getRight() + 1, bottomRowY, backWidth, keySize);
}

void VirtualKeyboard::setLetterCase (bool upper)
{
    // Digit keys are left out, so shift never changes them.
    for (auto* row : { &firstRowKeys, &secondRowKeys, &thirdRowKeys })
        for (auto* key : *row)
            key->setButtonText (upper ? key->getButtonText().toUpperCase() : key->getButtonText().toLowerCase());
}

bool VirtualKeyboard::isKey (juce::Button* button) const
{
    // Matches by text, so any button whose text equals some key's text counts as a key.
    for (auto* row : { &firstRowKeys, &secondRowKeys, &thirdRowKeys, &digitKeys })
        for (auto* key : *row)
            if (key->getButtonText() == button->getButtonText())
                return true;
    return false;
}

void VirtualKeyboard::buttonClicked (juce::Button* button)
{
    if (button == &shiftButton)
    {
        setLetterCase (shiftButton.getToggleState());
    }
    else if (targetEditor != nullptr)
    {
        if (button == &spaceButton)
        {
            targetEditor->insertTextAtCaret (" ");
        }
        else if (button == &backButton)
        {
            const int caret = targetEditor->getCaretPosition();
            if (caret >= 1)
            {
                // Selecting the character before the caret and replacing it with nothing deletes
                // it; at caret 0 nothing happens.
                targetEditor->setHighlightedRegion ({ caret - 1, caret });
                targetEditor->insertTextAtCaret ({});
            }
        }
        else if (isKey (button))
        {
            targetEditor->insertTextAtCaret (button->getButtonText());
            // This synchronously runs buttonClicked for shift, lowering the letters again.
            shiftButton.setToggleState (false, juce::sendNotificationSync);
        }
    }

    if (targetEditor != nullptr)
        targetEditor->grabKeyboardFocus();
}

} // namespace brevalon
