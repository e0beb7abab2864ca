/*
 * Gives the frames of a WAV file by reading its data chunk directly. create checks that JUCE's
 * memory-mapped parse of the file agrees with the given reader on format and length, takes the
 * data chunk's offset from that parse, and opens its own file stream. read then seeks to the
 * requested frame's byte offset, fills a reused byte buffer and converts it to float channels.
 */
#include "renderer/WavFrameSource.h"

#include "renderer/SampleConversion.h"

namespace brevalon::renderer
{

namespace
{

// Where JUCE's WAV parser found the audio. The reader keeps it to itself; a pointer to the member
// taken through a derived class reads it without changing or copying the reader.
struct DataChunkStart : juce::MemoryMappedAudioFormatReader
{
    // Naming the member through DataChunkStart forms a pointer to a protected member of the base
    // class, which can then be applied to any MemoryMappedAudioFormatReader object.
    static juce::int64 of (const juce::MemoryMappedAudioFormatReader& reader) { return reader.*(&DataChunkStart::dataChunkStart); }
};

} // namespace

std::unique_ptr<WavFrameSource> WavFrameSource::create (const juce::File& file, const juce::AudioFormatReader& reader)
{
    juce::WavAudioFormat wav;
    if (reader.getFormatName() != wav.getFormatName())
        return nullptr;
    // A second parse of the same file, owned here and destroyed on return; only its format fields
    // and data offset are used.
    const std::unique_ptr<juce::MemoryMappedAudioFormatReader> parsed (wav.createMemoryMappedReader (file));
    if (parsed == nullptr)
        return nullptr;

    const int numChannels = static_cast<int> (reader.numChannels);
    const int bits = static_cast<int> (reader.bitsPerSample);
    const bool sameFormat = parsed->numChannels == reader.numChannels && parsed->bitsPerSample == reader.bitsPerSample &&
                            parsed->usesFloatingPointData == reader.usesFloatingPointData && parsed->sampleRate == reader.sampleRate;
    const bool convertible = (numChannels == 1 || numChannels == 2) && (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
                             (! reader.usesFloatingPointData || bits == 32);
    // A reader that reports more frames than the parse found would read past the data chunk.
    if (! sameFormat || ! convertible || reader.lengthInSamples > parsed->lengthInSamples)
        return nullptr;

    const auto dataStart = DataChunkStart::of (*parsed);
    const auto dataEnd = dataStart + reader.lengthInSamples * static_cast<juce::int64> (wavFrameBytes (numChannels, bits));
    // The audio must start after the header, and its last frame must lie inside the file: 1000
    // stereo 16-bit frames from offset 44 need the file to reach byte 4044.
    if (dataStart <= 0 || dataEnd > file.getSize())
        return nullptr;

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (stream->failedToOpen())
        return nullptr;
    return std::unique_ptr<WavFrameSource> (
        new WavFrameSource (std::move (stream), dataStart, reader.lengthInSamples, numChannels, bits, reader.usesFloatingPointData));
}

WavFrameSource::WavFrameSource (std::unique_ptr<juce::FileInputStream> streamToRead, juce::int64 start, juce::int64 frames, int channels,
                                int bits, bool isFloat)
    : stream (std::move (streamToRead)),
      dataStart (start),
      length (frames),
      numChannels (channels),
      bitsPerSample (bits),
      floatingPoint (isFloat)
{
}

bool WavFrameSource::read (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples)
{
    jassert (position >= 0 && position + numSamples <= length && destination.getNumChannels() >= numChannels);
    const auto frameBytes = wavFrameBytes (numChannels, bitsPerSample);
    const auto wanted = frameBytes * static_cast<size_t> (numSamples);
    if (wanted > capacity)
    {
        // The padding gives wavBytesToFloat room beyond the last frame. capacity records only the
        // usable size, so the buffer grows but never shrinks.
        bytes.malloc (wanted + wavPaddingBytes);
        capacity = wanted;
    }

    const auto offset = dataStart + position * static_cast<juce::int64> (frameBytes);
    // Reads of adjacent ranges find the stream already in place and need no seek.
    if (stream->getPosition() != offset && ! stream->setPosition (offset))
        return false;
    for (size_t done = 0; done < wanted;)
    {
        const int got = stream->read (bytes + done, static_cast<int> (wanted - done));
        if (got <= 0)
            return false; // the file shrank while being read
        done += static_cast<size_t> (got);
    }
    wavBytesToFloat (bytes, bitsPerSample, floatingPoint, numChannels, destination.getArrayOfWritePointers(), numSamples);
    return true;
}

} // namespace brevalon::renderer
