#pragma once

#include "renderer/OfflineRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace brevalon::renderer
{

// Reads the frames of a PCM or float WAV file straight from its data chunk, a chunk of frames
// per system call, and converts them in bulk: the same samples JUCE's WAV reader gives, at a
// fraction of its cost. Used on the renderer's reading thread; not thread-safe.
class WavFrameSource : public FrameSource
{
public:
    // A source of `reader`'s frames from `file` when JUCE's own parse of the file finds the same
    // format and a data chunk that holds all of them (so the bytes read are those the reader
    // would read); null otherwise, for instance for a header completed from the file's length.
    static std::unique_ptr<WavFrameSource> create (const juce::File& file, const juce::AudioFormatReader& reader);

    juce::int64 getLength() const override { return length; }
    bool read (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples) override;

private:
    WavFrameSource (std::unique_ptr<juce::FileInputStream> stream, juce::int64 dataStart, juce::int64 length, int numChannels,
                    int bitsPerSample, bool floatingPoint);

    std::unique_ptr<juce::FileInputStream> stream;
    juce::int64 dataStart, length;
    int numChannels, bitsPerSample;
    bool floatingPoint;
    juce::HeapBlock<unsigned char> bytes;
    size_t capacity = 0;
};

} // namespace brevalon::renderer
