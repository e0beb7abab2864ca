/*
 * Adapts the add-preset dialog to overwriting. The constructor supplies the overwrite action and
 * wording, `setName` fills the field, and the name check also accepts the current program's own
 * name.
 */
#include "overlays/OverwriteUserPresetOverlay.h"

#include "state/StateEngine.h"

namespace brevalon
{

OverwriteUserPresetOverlay::OverwriteUserPresetOverlay (const juce::String& titleText, StateEngine* engine)
    : AddUserPresetOverlay (titleText, engine, overlayActions::overwriteUserPreset, "Overwrite preset",
                            "You are about to overwrite the user preset. Feel free to change the preset name.")
{
}

void OverwriteUserPresetOverlay::setName (const juce::String& name)
{
    confirmButton.setEnabled (false);
    presetName = name;
    nameEditor.setText (name, false);
    confirmButton.setEnabled (true);
}

bool OverwriteUserPresetOverlay::isNameAvailable (const juce::String& name) const
{
    // The current program's name counts as free only on an exact match, letter case included;
    // every other name goes through `isTaken`.
    if (stateEngine != nullptr && name == stateEngine->getCurrentProgramName())
        return true;
    return ! isTaken (name);
}

} // namespace brevalon
