#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace brevalon::renderer
{

// What --dither asks for: TPDF dither where the signal is processed into 16 bits or fewer
// (automatic), always where the output is integer (tpdf), or never (none).
enum class DitherChoice
{
    automatic,
    tpdf,
    none
};

// Triangular (TPDF) dither for a cut of float samples to an integer word length: each sample
// gets the sum of two independent uniform values of +-0.5 LSB of the target word, from a fixed
// seed per channel, so the same input always gives the same output. Half an LSB more is added,
// because the writers quantise by truncation: the dithered value is then rounded.
//
// Not for the audio thread of a plug-in: it runs on the renderer's writing thread, in order over
// the stream, so the dither does not depend on how the stream is cut into chunks.
class TpdfDither
{
public:
    // bits: the integer word length of the output, 8..24.
    TpdfDither (int numChannels, int bits);

    // Writes source channels [startSample, startSample + numSamples) plus dither into
    // `destination` from sample 0; `destination` must hold numSamples samples of every channel.
    void apply (const juce::AudioBuffer<float>& source, int startSample, int numSamples, juce::AudioBuffer<float>& destination) noexcept;

    static constexpr int maxChannels = 2;

private:
    // xorshift64*: fast, full period, and the same sequence on every platform.
    static std::uint64_t next (std::uint64_t& state) noexcept;

    double lsb;
    int numChannels;
    std::array<std::uint64_t, maxChannels> states{};
};

} // namespace brevalon::renderer
