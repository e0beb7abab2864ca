// A second program that shares the user-preset file: it saves a preset and deletes it again,
// over and over, as the user would in a standalone or a sandboxed host running beside another.
//
//   state_preset_worker FOLDER TAG CYCLES
//
// Exit status 0 when every save and every delete went through, 1 otherwise (the failing step
// is printed), 2 for wrong arguments.

#include "processor/QuillfenTemplateAudioProcessor.h"
#include "state/ParamManager.h"
#include "state/StateEngine.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 4)
        return 2;
    using namespace brevalon;
    const juce::File folder (juce::String::fromUTF8 (argv[1]));
    const auto tag = juce::String::fromUTF8 (argv[2]);
    const int cycles = juce::String (argv[3]).getIntValue();

    StateEngine engine (QuillfenTemplateAudioProcessor::createParameters(), "Brevalon.conf", SharedFolder (folder));
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        const auto name = tag + juce::String (cycle);
        StateEngine::PresetOutcome outcome;
        if (engine.saveAsNewUserPreset (engine.firstFreeSlot(), name, &outcome) < 0)
        {
            std::printf ("%s: not saved (%d %s)\n", name.toRawUTF8(), static_cast<int> (outcome.kind), outcome.reason.toRawUTF8());
            return 1;
        }
        outcome = engine.deleteCurrentUserPreset();
        if (! outcome.ok())
        {
            std::printf ("%s: not deleted (%d %s %s)\n", name.toRawUTF8(), static_cast<int> (outcome.kind), outcome.reason.toRawUTF8(),
                         outcome.nameInFile.toRawUTF8());
            return 1;
        }
    }
    return 0;
}
