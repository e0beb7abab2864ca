/*
 * Builds a processor on the bench's shared folder, with an in-memory clipboard and a recording
 * launcher. It prepares the processor as stereo at the given rate and block size, opens its editor
 * and places it in a ComponentDriver window. Tests advance the editor by calling its timer
 * callback directly, and run silent audio blocks under the processor's callback lock.
 */
#include "EditorBench.h"

#include "state/SharedFolder.h"

namespace brevalon::test
{

EditorBench::EditorBench (double sampleRate, int blockSizeToUse)
    : blockSize (blockSizeToUse)
{
    processor = std::make_unique<QuillfenTemplateAudioProcessor> (SharedFolder (sharedFolder.get()));
    auto memoryClipboard = std::make_unique<MemoryClipboard>();
    auto recordingLauncher = std::make_unique<RecordingLauncher>();
    // Raw pointers are kept before the unique_ptrs are moved into the processor, so tests can
    // still reach the clipboard and launcher it holds.
    clipboard = memoryClipboard.get();
    launcher = recordingLauncher.get();
    processor->setDesktopServices (std::move (memoryClipboard), std::move (recordingLauncher));
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    editor = std::make_unique<QuillfenTemplateAudioProcessorEditor> (*processor);
    driver = std::make_unique<ComponentDriver> (*editor);
}

EditorBench::~EditorBench()
{
    // Teardown runs in reverse order: the driver's window releases the editor first, and the
    // editor is gone before the processor it refers to.
    driver.reset();
    editor.reset();
    processor.reset();
}

void EditorBench::tick (int ticks)
{
    for (int i = 0; i < ticks; ++i)
        editor->timerCallback();
}

void EditorBench::processBlock()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    const juce::ScopedLock lock (processor->getCallbackLock());
    processor->processBlock (buffer, midi);
}

} // namespace brevalon::test
