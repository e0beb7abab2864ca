#pragma once

#include "renderer/OfflineRenderer.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace brevalon::renderer
{

// Writes a mono or stereo WAV file byte for byte as JUCE's WavAudioFormatWriter does without
// metadata (its header, with the padding chunk that keeps room for an RF64 header, then the
// samples: 8-bit unsigned, 16- or 24-bit integer, 32-bit float), but converts each chunk of
// frames in bulk and writes it with one call. For files below 4 GiB, where JUCE writes RIFF.
// Used on the renderer's writing thread; not thread-safe.
class WavFrameSink : public FileFrameSink
{
public:
    // True when this writes such a file of `numFrames` frames.
    static bool canWrite (int numChannels, int bitsPerSample, juce::int64 numFrames) noexcept;

    // Takes over `stream`, positioned at the start of the file, and writes the header.
    WavFrameSink (std::unique_ptr<juce::OutputStream> stream, double sampleRate, int numChannels, int bitsPerSample);

    bool write (const juce::AudioBuffer<float>& source, int startSample, int numSamples) override;

    // Completes the header and closes the file; false when any write failed.
    bool finish() override;

private:
    void writeHeader();

    std::unique_ptr<juce::OutputStream> stream;
    double sampleRate;
    int numChannels, bitsPerSample;
    juce::uint64 bytesWritten = 0;
    bool failed = false;
    juce::HeapBlock<unsigned char> bytes;
    size_t capacity = 0;
};

} // namespace brevalon::renderer
