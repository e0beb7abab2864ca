#include "renderer/WavFrameSink.h"

#include "renderer/SampleConversion.h"

namespace brevalon::renderer
{

namespace
{

// The JUNK chunk JUCE writes after "WAVE": room for the RF64 size chunk and the longer format
// chunk that a file over 4 GiB needs.
constexpr int junkBytes = 28 + 24;
// Bytes after the RIFF size up to the audio: "WAVE", JUNK, "fmt " and the data chunk's header.
constexpr int headerBytesAfterRiffSize = 4 + (8 + junkBytes) + (8 + 16) + 8;
// JUCE switches to RF64 once 4 GiB of audio are written; stay well below.
constexpr juce::uint64 maxDataBytes = 0xffff0000u;

} // namespace

bool WavFrameSink::canWrite (int numChannels, int bitsPerSample, juce::int64 numFrames) noexcept
{
    return (numChannels == 1 || numChannels == 2) &&
           (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32) && numFrames >= 0 &&
           static_cast<juce::uint64> (numFrames) * wavFrameBytes (numChannels, bitsPerSample) < maxDataBytes;
}

WavFrameSink::WavFrameSink (std::unique_ptr<juce::OutputStream> streamToUse, double rate, int channels, int bits)
    : stream (std::move (streamToUse)),
      sampleRate (rate),
      numChannels (channels),
      bitsPerSample (bits)
{
    jassert (canWrite (numChannels, bitsPerSample, 0));
    writeHeader();
}

bool WavFrameSink::write (const juce::AudioBuffer<float>& source, int startSample, int numSamples)
{
    if (failed)
        return false;
    const auto wanted = wavFrameBytes (numChannels, bitsPerSample) * static_cast<size_t> (numSamples);
    if (wanted > capacity)
    {
        bytes.malloc (wanted + wavPaddingBytes);
        capacity = wanted;
    }
    const float* channels[2] = { source.getReadPointer (0, startSample), source.getReadPointer (numChannels - 1, startSample) };
    floatToWavBytes (channels, numChannels, numSamples, bitsPerSample, bytes);
    if (! stream->write (bytes, wanted) || bytesWritten + wanted >= maxDataBytes)
    {
        failed = true;
        return false;
    }
    bytesWritten += wanted;
    return true;
}

bool WavFrameSink::finish()
{
    if (stream == nullptr)
        return ! failed;
    if ((bytesWritten & 1) != 0) // pad to an even length
        stream->writeByte (0);
    const auto end = stream->getPosition();
    writeHeader();
    // Moving back to the end writes out the buffered header; flush() would also wait for the disk
    // (fsync), which JUCE's writer does not do either.
    stream->setPosition (end);
    if (auto* file = dynamic_cast<juce::FileOutputStream*> (stream.get()); file != nullptr && file->getStatus().failed())
        failed = true;
    stream.reset();
    return ! failed;
}

void WavFrameSink::writeHeader()
{
    if (! stream->setPosition (0))
    {
        failed = true;
        return;
    }
    const auto frameBytes = static_cast<int> (wavFrameBytes (numChannels, bitsPerSample));
    const auto riffSize = headerBytesAfterRiffSize + bytesWritten + (bytesWritten & 1);
    // The sizes are 32-bit fields; canWrite keeps them below 2^32.
    const auto field = [] (juce::uint64 size) { return static_cast<int> (static_cast<juce::uint32> (size)); };
    bool ok = stream->write ("RIFF", 4) && stream->writeInt (field (riffSize + (riffSize & 1)));
    ok = ok && stream->write ("WAVEJUNK", 8) && stream->writeInt (junkBytes) && stream->writeRepeatedByte (0, junkBytes);
    ok = ok && stream->write ("fmt ", 4) && stream->writeInt (16);
    ok = ok && stream->writeShort (bitsPerSample < 32 ? 1 : 3); // PCM, or IEEE float
    ok = ok && stream->writeShort (static_cast<short> (numChannels)) && stream->writeInt (static_cast<int> (sampleRate));
    ok = ok && stream->writeInt (static_cast<int> (static_cast<double> (frameBytes) * sampleRate));
    ok = ok && stream->writeShort (static_cast<short> (frameBytes)) && stream->writeShort (static_cast<short> (bitsPerSample));
    ok = ok && stream->write ("data", 4) && stream->writeInt (field (bytesWritten));
    if (! ok)
        failed = true;
}

} // namespace brevalon::renderer
