#pragma once

namespace brevalon::overlayActions
{

// The action messages the overlays send and the editor answers. Each is sent while the overlay
// that sends it is still open, so the editor can read the overlay's values.

// From the settings overlay: a slider-mode button was chosen; read `isLinearModeOn`.
inline constexpr const char* sliderModeChanged = "changeSettings_sliderMode";
// From the settings overlay: the sensitivity slider moved; read `getSensitivity`.
inline constexpr const char* mouseSensitivityChanged = "changeSettings_mouseSensitivity";
// From the add dialog: a new user preset was named; read `getPresetName`.
inline constexpr const char* addUserPreset = "addUserPresetOverlay_add";
// From the overwrite dialog: the current user preset is to be overwritten; read `getPresetName`.
inline constexpr const char* overwriteUserPreset = "overwriteUserPresetOverlay_add";
// From the delete dialog: the current user preset is to be deleted.
inline constexpr const char* deleteUserPreset = "deleteUserPresetOverlay_delete";

} // namespace brevalon::overlayActions
