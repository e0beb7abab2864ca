/*
 * Writes mono 64-bit float samples as a WAV file. The header sizes are computed up front from the
 * sample count, then the fmt, fact and data chunks are written field by field. The file variant
 * writes through an OutputFile, flushes and closes the stream, and commits only when every write
 * succeeded.
 */
#include "renderer/ImpulseResponseWriter.h"

#include "renderer/OutputFile.h"

#include <cmath>

namespace brevalon::renderer
{

bool writeFloat64Wav (juce::OutputStream& stream, const double* samples, int numSamples, double sampleRate)
{
    constexpr int bytesPerSample = 8;
    constexpr int fmtChunkSize = 18; // non-PCM formats carry cbSize
    constexpr int factChunkSize = 4;
    const int dataSize = numSamples * bytesPerSample;
    // The RIFF size covers everything after its own field: for 100 samples, dataSize is 800 and
    // riffSize is 4 + 26 + 12 + 808 = 850.
    const int riffSize = 4 + (8 + fmtChunkSize) + (8 + factChunkSize) + (8 + dataSize);
    const auto rate = static_cast<int> (std::lround (sampleRate));

    // Each step is chained with &&, so writing stops at the first failed field.
    bool ok = stream.write ("RIFF", 4) && stream.writeInt (riffSize) && stream.write ("WAVE", 4);

    ok = ok && stream.write ("fmt ", 4) && stream.writeInt (fmtChunkSize);
    ok = ok && stream.writeShort (3);                   // WAVE_FORMAT_IEEE_FLOAT
    ok = ok && stream.writeShort (1);                   // channels
    ok = ok && stream.writeInt (rate);                  // frames per second
    // For example, 96000 Hz times 8 bytes gives 768000 bytes per second.
    ok = ok && stream.writeInt (rate * bytesPerSample); // bytes per second
    ok = ok && stream.writeShort (bytesPerSample);      // block align
    ok = ok && stream.writeShort (bytesPerSample * 8);  // bits per sample
    ok = ok && stream.writeShort (0);                   // cbSize: no extension

    ok = ok && stream.write ("fact", 4) && stream.writeInt (factChunkSize) && stream.writeInt (numSamples);

    ok = ok && stream.write ("data", 4) && stream.writeInt (dataSize);
    // The loop condition also stops the sample writes at the first failure.
    for (int i = 0; ok && i < numSamples; ++i)
        ok = stream.writeDouble (samples[i]); // little-endian IEEE 754
    return ok;
}

Status writeFloat64WavFile (const juce::File& file, const juce::String& displayName, const double* samples, int numSamples,
                            double sampleRate)
{
    OutputFile output (file, displayName);
    Status status;
    auto stream = output.openStream (status);
    if (stream == nullptr)
        return status;

    bool written = writeFloat64Wav (*stream, samples, numSamples, sampleRate);
    // Flushing before reading the stream status catches errors in writes that were still buffered.
    stream->flush();
    written = written && stream->getStatus().wasOk();
    // Closes the stream before commit moves the file into place.
    stream.reset();
    if (! written)
        return Status::failure (displayName + ": write error");
    return output.commit();
}

} // namespace brevalon::renderer
