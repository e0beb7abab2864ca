#include "controls/BetterTextEditor.h"

namespace brevalon
{

BetterTextEditor::BetterTextEditor (const juce::String& name)
    : juce::TextEditor (name, 0)
{
    setSelectAllWhenFocused (false);
    // The text scrolls inside the 4-pixel bevel the look-and-feel draws round a focused field,
    // starting where the framework's border and indent put it (5 pixels from the left).
    setBorder ({ 1, bevelWidth, 1, bevelWidth });
    setIndents (textLeft - bevelWidth, getTopIndent());
}

void BetterTextEditor::focusGained (FocusChangeType cause)
{
    settleFocus (cause);
}

void BetterTextEditor::focusLost (FocusChangeType cause)
{
    settleFocus (cause);
}

void BetterTextEditor::settleFocus (FocusChangeType cause)
{
    // The framework's focus-lost step: ends the undo transaction, stops the caret timer, clears
    // composition underlines, moves the caret and posts the focus-lost message.
    juce::TextEditor::focusLost (cause);
    // Not being a text-input target, this dismisses any pending platform text input.
    if (auto* peer = getPeer())
        peer->refreshTextInputTarget();
}

} // namespace brevalon
