#pragma once

#include "tests/support/AudioBuffers.h"
#include "tests/support/AudioFiles.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <string>

#include <sys/types.h>

namespace brevalon::test
{

// One run of the built brevalon-render.
struct RunResult
{
    int exitCode = -1;   // -1 when a signal ended it
    int killedBy = 0;    // the signal that ended it, if one did
    juce::String output; // stdout and stderr together
};

// Runs it to the end; `standardInput` is written to its stdin through a pipe, which is then closed.
RunResult runRenderer (const juce::StringArray& arguments, const std::string& standardInput = {});

// The built brevalon-render started in the background, with SIGINT, SIGTERM and SIGHUP at their
// default actions whatever the test program inherited; for what a finished run cannot show.
class RendererProcess
{
public:
    RendererProcess (const juce::StringArray& arguments, const std::string& standardInput = {});
    ~RendererProcess(); // kills it if it still runs

    RendererProcess (const RendererProcess&) = delete;
    RendererProcess& operator= (const RendererProcess&) = delete;

    void sendSignal (int signalNumber) const;

    // Collects the output and waits for the end.
    RunResult finish();

private:
    pid_t pid = -1;
    int outputPipe = -1;
};

// The same with stdout and stderr on a pseudo-terminal, as in an interactive shell; an exit
// code of -1 where no pseudo-terminal can be had.
RunResult runRendererOnTerminal (const juce::StringArray& arguments);

// Creates `file` holding only the 44-byte header of a 16-bit PCM WAV whose data chunk claims
// `claimedFrames`; the caller adds as much of the data as a case needs.
void writeWavHeader (const juce::File& file, int sampleRate, int numChannels, juce::int64 claimedFrames);

// Replaces `file` with a RIFF/WAVE file around `chunks` (the chunks after "WAVE", as written);
// false when the file could not be written.
bool writeRiffWave (const juce::File& file, const juce::MemoryOutputStream& chunks);

} // namespace brevalon::test
