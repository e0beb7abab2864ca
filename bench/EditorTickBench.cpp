// The editor's 50 ms tick while nothing changes: what the open, idle editor costs the message
// thread 20 times a second (the settings file in a shared folder of its own is polled as in a
// host; the poll itself reads the file at most once a second). The whole idle process, with the
// framework's own timers, is measured by bench/standalone-idle.sh.

#include "editor/QuillfenTemplateAudioProcessorEditor.h"
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "state/SharedFolder.h"

#include <benchmark/benchmark.h>

using namespace brevalon;

namespace
{

void BM_IdleEditorTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("brevalon-tick-bench", {}, false);
    folder.createDirectory();
    {
        QuillfenTemplateAudioProcessor processor ((SharedFolder (folder)));
        processor.prepareToPlay (96000.0, 512);
        QuillfenTemplateAudioProcessorEditor editor (processor);
        editor.timerCallback(); // the first ticks take what construction marked as changed
        editor.timerCallback();

        for (auto _ : state)
            editor.timerCallback();
    }
    folder.deleteRecursively();
}
BENCHMARK (BM_IdleEditorTick)->Unit (benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
