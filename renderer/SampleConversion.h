#pragma once

#include <cstddef>

namespace brevalon::renderer
{

// Conversion between interleaved little-endian WAV samples and float channels, in bulk, with the
// exact arithmetic of JUCE's WAV reader and writer (which convert through 32-bit integers one
// sample at a time), so a file read or written here holds the same bits as through JUCE.
//
// bitsPerSample: 8 (unsigned), 16, 24 or 32 (integer, or IEEE float when `floatingPoint`).
// numChannels: 1 or 2.

// Both read and write up to wavPaddingBytes beyond the last frame: give them that much room.
constexpr std::size_t wavPaddingBytes = 4;

// Reads `numFrames` frames from `bytes` into channels[0..numChannels-1][0..numFrames-1].
void wavBytesToFloat (const unsigned char* bytes, int bitsPerSample, bool floatingPoint, int numChannels, float* const* channels,
                      int numFrames) noexcept;

// Writes `numFrames` frames of channels[c][0..numFrames-1] into `bytes`. JUCE writes 32-bit WAV
// as IEEE float, so 32 bits here means float.
void floatToWavBytes (const float* const* channels, int numChannels, int numFrames, int bitsPerSample, unsigned char* bytes) noexcept;

// Chooses the vector instructions (AVX2, where the processor has them; the default) or the plain
// loops, which give the same results, for the tests of both. Returns the previous choice.
bool useVectorInstructions (bool wanted) noexcept;

// Bytes of one frame.
inline std::size_t wavFrameBytes (int numChannels, int bitsPerSample) noexcept
{
    return static_cast<std::size_t> (numChannels * bitsPerSample / 8);
}

} // namespace brevalon::renderer
