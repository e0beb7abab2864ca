#pragma once

#include "processor/QuillfenTemplateAudioProcessor.h"
#include "state/GlobalParamList.h"
#include "state/ParamManager.h"
#include "state/StateEngine.h"

#include <juce_core/juce_core.h>

namespace brevalon::test
{

// What a user and a host see of a restored processor, as text: the program list, the current
// values, A/B, the global settings, and the whole undo history walked back to its start and
// forward again. Two builds that load the same chunk and files identically print the same text.
inline juce::String describeState (QuillfenTemplateAudioProcessor& processor)
{
    auto& engine = processor.getStateEngine();
    auto& model = engine.getModel();
    juce::String text;
    auto values = [&]
    {
        juce::String line;
        for (int i = 0; i < model.getCount(); ++i)
            line << " " << juce::String (model.getParameterAt (i)->getNormalised(), 6);
        return line;
    };
    for (int p = 0; p < processor.getNumPrograms(); ++p)
        text << "program " << p << " " << engine.getProgramNameForDisplay (p).quoted() << (engine.isAvailable (p) ? " available" : "")
             << "\n";
    text << "current " << engine.getCurrentProgram() << " values" << values() << "\n";
    text << "B " << (engine.isBActive() ? 1 : 0) << " linked " << (engine.isLinked() ? 1 : 0) << "\n";
    auto& settings = processor.getGlobalSettings();
    text << "settings " << settings.getParameterAt (GlobalParamList::sliderMode)->getText() << " "
         << settings.getParameterAt (GlobalParamList::mouseSensitivity)->getText() << "\n";

    int steps = 0;
    for (; engine.canRedo() && steps < 300; ++steps)
        engine.redo();
    text << "redone " << steps << " values" << values() << "\n";
    for (steps = 0; engine.canUndo() && steps < 300; ++steps)
    {
        text << "undo " << engine.getUndoDescription().quoted();
        engine.undo();
        text << " ->" << values() << " program " << engine.getCurrentProgram() << " "
             << engine.getCurrentProgramName().quoted() << "\n";
    }
    for (steps = 0; engine.canRedo() && steps < 300; ++steps)
    {
        text << "redo " << engine.getRedoDescription().quoted();
        engine.redo();
        text << " ->" << values() << " program " << engine.getCurrentProgram() << "\n";
    }
    return text;
}

} // namespace brevalon::test
