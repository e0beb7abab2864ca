#pragma once

#include "renderer/AudioFileFormats.h"
#include "renderer/Console.h"
#include "renderer/FilterSettings.h"
#include "renderer/Status.h"
#include "renderer/TpdfDither.h"

#include <functional>
#include <optional>

namespace brevalon::renderer
{

struct FileRenderRequest
{
    juce::String input, output; // paths as given; relative to the working folder
    FilterSettings filter;
    int blockSize = 512;
    bool compensateLatency = true;
    juce::String format;     // "wav", "aiff", "flac"; empty keeps the input's
    std::optional<int> bits; // unset keeps the input's
    DitherChoice dither = DitherChoice::automatic;

    // When set, called on the processing thread after every chunk with the fraction of the file
    // done and the file's length in seconds, and the renderer draws no progress line itself.
    std::function<void (double fraction, double seconds)> progress;
};

// Renders one audio file into another: checks the files and the requested output, streams the
// audio through the OfflineRenderer and moves the finished output into place.
class FileRenderer
{
public:
    explicit FileRenderer (Console& console);

    Status render (const FileRenderRequest& request);

    // The latency the processor reported in the last render, in samples (0 while inactive).
    int getLastLatency() const noexcept { return lastLatency; }

    // Inputs longer than this show progress (when stderr is a terminal).
    static constexpr double progressThresholdSeconds = 5.0;

private:
    Console& console;
    AudioFileFormats formats;
    int lastLatency = 0;
};

// A path as given on the command line, relative to the working folder.
juce::File resolvePath (const juce::String& path);

// True when both paths name the same file: the same resolved path (symbolic links and ".."
// followed), or the same file reached through a hard link.
bool isSameFile (const juce::File& a, const juce::File& b);

} // namespace brevalon::renderer
