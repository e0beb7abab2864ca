/*
 * Adds seeded triangular dither to float samples before a truncating integer writer. The
 * constructor sets the LSB size from the word length and copies one fixed seed per channel into
 * the running states. Each call to apply advances each channel's state once per sample, so
 * successive calls continue the same sequence.
 */
#include "renderer/TpdfDither.h"

#include <cmath>

namespace brevalon::renderer
{

namespace
{

// One seed per channel, so the channels' dither is uncorrelated.
constexpr std::array<std::uint64_t, TpdfDither::maxChannels> seeds{ 0x9e3779b97f4a7c15ull, 0xd1b54a32d192ed03ull };

} // namespace

// lsb = 2^(1 - bits) is one step of a bits-wide word on a +-1.0 scale: for 16 bits it is 2^-15 =
// 1/32768.
TpdfDither::TpdfDither (int channels, int bits)
    : lsb (std::ldexp (1.0, 1 - bits)),
      numChannels (channels),
      states (seeds)
{
    jassert (numChannels >= 1 && numChannels <= maxChannels);
    jassert (bits >= 8 && bits <= 24);
}

std::uint64_t TpdfDither::next (std::uint64_t& state) noexcept
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545f4914f6cdd1dull;
}

void TpdfDither::apply (const juce::AudioBuffer<float>& source, int startSample, int numSamples,
                        juce::AudioBuffer<float>& destination) noexcept
{
    // Each 64-bit draw gives the two uniform values, as signed 32-bit halves scaled to +-0.5.
    constexpr double halfRange = 1.0 / 4294967296.0;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const float* in = source.getReadPointer (channel, startSample);
        float* out = destination.getWritePointer (channel);
        auto& state = states[static_cast<size_t> (channel)];
        for (int i = 0; i < numSamples; ++i)
        {
            const auto draw = next (state);
            const auto first = static_cast<std::int32_t> (static_cast<std::uint32_t> (draw >> 32));
            const auto second = static_cast<std::int32_t> (static_cast<std::uint32_t> (draw));
            // Each half times 2^-32 lies in [-0.5, 0.5), so the sum lies in [-1, 1) LSB. For
            // example, halves 2^30 and -2^30 sum to 0, and the +0.5 then adds exactly half an LSB
            // to the sample.
            const double triangular = (static_cast<double> (first) + static_cast<double> (second)) * halfRange;
            out[i] = static_cast<float> (static_cast<double> (in[i]) + (triangular + 0.5) * lsb);
        }
    }
}

} // namespace brevalon::renderer
