// The editor's 50 ms tick while nothing changes: what the open, idle editor costs the message
// thread 20 times a second (the settings file in a shared folder of its own is polled as in a
// host; the poll itself reads the file at most once a second). The whole idle process, with the
// framework's own timers, is measured by bench/standalone-idle.sh.

#include "editor/QuillfenTemplateAudioProcessorEditor.h"
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "state/SharedFolder.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

using namespace brevalon;

namespace
{

void BM_IdleEditorTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const test::TemporaryFolder folder;
    QuillfenTemplateAudioProcessor processor ((SharedFolder (folder.get())));
    processor.prepareToPlay (96000.0, 512);
    QuillfenTemplateAudioProcessorEditor editor (processor);
    editor.timerCallback(); // the first ticks take what construction marked as changed
    editor.timerCallback();

    for (auto _ : state)
        editor.timerCallback();
}
BENCHMARK (BM_IdleEditorTick)->Unit (benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
