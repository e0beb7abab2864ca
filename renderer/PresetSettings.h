#pragma once

#include "renderer/CommandLine.h"
#include "renderer/Console.h"

namespace brevalon::renderer
{

// Starts the command's filter settings from the preset (--preset) or state code (--state) it
// names, then applies the filter options given on the command line over them. Factory presets
// and the user's global presets are matched by name without regard to case.
Status applyPresetOrState (Command& command);

// The presets --preset accepts, one per line: "factory" or "user", then the name. A user-preset
// file that exists but cannot be read is reported as a warning.
juce::String presetList (const Console& console);

} // namespace brevalon::renderer
