#include "app/SampleConversion.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__GNUC__) && defined(__x86_64__)
#    include <immintrin.h>
#    define BREVALON_AVX2 1
#endif

namespace brevalon::app
{

namespace
{

constexpr int maxChannels = 2;
// Samples per channel converted through the stack at a time.
constexpr int batchFrames = 1024;

// JUCE's readers scale their 32-bit integers to float by this factor (2^-31).
constexpr float fromInt32 = 1.0f / static_cast<float> (0x7fffffff);

// Adding 1.5 * 2^52 to a double below 2^31 in magnitude rounds it to an integer (to nearest,
// ties to even) held in the low 32 bits of the result: JUCE's roundToInt.
constexpr double roundingMagic = 6755399441055744.0;
constexpr double int32Scale = static_cast<double> (std::numeric_limits<std::int32_t>::max());

std::uint32_t load32 (const unsigned char* p) noexcept
{
    std::uint32_t value;
    std::memcpy (&value, p, 4);
    return juce::ByteOrder::swapIfBigEndian (value);
}

std::uint16_t load16 (const unsigned char* p) noexcept
{
    std::uint16_t value;
    std::memcpy (&value, p, 2);
    return juce::ByteOrder::swapIfBigEndian (value);
}

// The 32-bit integer JUCE's WAV reader makes of one stored sample: its bits at the top.
template <int bits> std::int32_t storedToInt32 (const unsigned char* p) noexcept
{
    if constexpr (bits == 8)
        return static_cast<std::int32_t> (static_cast<std::uint32_t> (p[0] ^ 0x80u) << 24);
    else if constexpr (bits == 16)
        return static_cast<std::int32_t> (static_cast<std::uint32_t> (load16 (p)) << 16);
    else if constexpr (bits == 24)
        return static_cast<std::int32_t> (load32 (p) << 8); // the byte after the sample shifts out
    else
        return static_cast<std::int32_t> (load32 (p));
}

// Integers first, as JUCE does, into the float arrays; then JUCE's own vectorised scaling.
template <int bits> void integersToFloat (const unsigned char* bytes, int numChannels, float* const* channels, int numFrames) noexcept
{
    constexpr int sampleBytes = bits / 8;
    const int frameBytes = numChannels * sampleBytes;
    for (int c = 0; c < numChannels; ++c)
    {
        auto* out = reinterpret_cast<std::int32_t*> (channels[c]);
        const unsigned char* in = bytes + c * sampleBytes;
        for (int i = 0; i < numFrames; ++i)
            out[i] = storedToInt32<bits> (in + i * frameBytes);
        juce::FloatVectorOperations::convertFixedToFloat (channels[c], out, fromInt32, numFrames);
    }
}

// JUCE's writer: float to a 32-bit integer, full scale and beyond clipped, rounded to nearest.
std::int32_t floatToInt32 (float sample) noexcept
{
    const double value = sample;
    if (value <= -1.0)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= 1.0)
        return std::numeric_limits<std::int32_t>::max();
    return juce::roundToInt (int32Scale * value);
}

#if BREVALON_AVX2
// floatToInt32 four samples at a time, with the same double arithmetic (the low 32 bits of the
// rounded sum are the integer, NaN included) and the clipping chosen by masks. No FMA: the
// product is rounded before the sum, as in JUCE's code. Returns the samples done.
__attribute__ ((target ("avx2"))) int floatsToInt32Avx2 (const float* in, std::int32_t* out, int numSamples) noexcept
{
    const __m256d scale = _mm256_set1_pd (int32Scale), magic = _mm256_set1_pd (roundingMagic);
    const __m256d minusOne = _mm256_set1_pd (-1.0), one = _mm256_set1_pd (1.0);
    const __m256i lowest = _mm256_set1_epi64x (std::numeric_limits<std::int32_t>::min());
    const __m256i highest = _mm256_set1_epi64x (std::numeric_limits<std::int32_t>::max());
    const __m256i lowHalves = _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6);
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m256d value = _mm256_cvtps_pd (_mm_loadu_ps (in + i));
        __m256i result = _mm256_castpd_si256 (_mm256_add_pd (_mm256_mul_pd (value, scale), magic));
        result = _mm256_blendv_epi8 (result, lowest, _mm256_castpd_si256 (_mm256_cmp_pd (value, minusOne, _CMP_LE_OQ)));
        result = _mm256_blendv_epi8 (result, highest, _mm256_castpd_si256 (_mm256_cmp_pd (value, one, _CMP_GE_OQ)));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (result, lowHalves)));
    }
    return i;
}

bool cpuHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

const bool hasAvx2 = cpuHasAvx2();
#endif

void floatsToInt32 (const float* in, std::int32_t* out, int numSamples) noexcept
{
    int i = 0;
#if BREVALON_AVX2
    if (hasAvx2)
        i = floatsToInt32Avx2 (in, out, numSamples);
#endif
    for (; i < numSamples; ++i)
        out[i] = floatToInt32 (in[i]);
}

// The stored sample JUCE's WAV writer makes of a 32-bit integer: its top bits (8 bits unsigned).
template <int bits> void int32ToStored (std::int32_t value, unsigned char* p) noexcept
{
    if constexpr (bits == 8)
    {
        p[0] = static_cast<unsigned char> (128 + (value >> 24));
    }
    else
    {
        // Four bytes are stored; the next sample overwrites the one beyond this sample's.
        const auto top = juce::ByteOrder::swapIfBigEndian (static_cast<std::uint32_t> (value >> (32 - bits)));
        std::memcpy (p, &top, 4);
    }
}

template <int bits> void floatToIntegers (const float* const* channels, int numChannels, int numFrames, unsigned char* bytes) noexcept
{
    constexpr int sampleBytes = bits / 8;
    const int frameBytes = numChannels * sampleBytes;
    std::int32_t integers[maxChannels][batchFrames];
    for (int start = 0; start < numFrames; start += batchFrames)
    {
        const int count = std::min (batchFrames, numFrames - start);
        for (int c = 0; c < numChannels; ++c)
            floatsToInt32 (channels[c] + start, integers[c], count);
        unsigned char* out = bytes + start * frameBytes;
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < numChannels; ++c)
                int32ToStored<bits> (integers[c][i], out + i * frameBytes + c * sampleBytes);
    }
}

} // namespace

void wavBytesToFloat (const unsigned char* bytes, int bitsPerSample, bool floatingPoint, int numChannels, float* const* channels,
                      int numFrames) noexcept
{
    jassert (numChannels >= 1 && numChannels <= maxChannels);
    if (floatingPoint)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numFrames; ++i)
                std::memcpy (channels[c] + i, bytes + (i * numChannels + c) * 4, 4);
        return;
    }
    switch (bitsPerSample)
    {
    case 8:
        integersToFloat<8> (bytes, numChannels, channels, numFrames);
        break;
    case 16:
        integersToFloat<16> (bytes, numChannels, channels, numFrames);
        break;
    case 24:
        integersToFloat<24> (bytes, numChannels, channels, numFrames);
        break;
    case 32:
        integersToFloat<32> (bytes, numChannels, channels, numFrames);
        break;
    default:
        jassertfalse;
        break;
    }
}

void floatToWavBytes (const float* const* channels, int numChannels, int numFrames, int bitsPerSample, unsigned char* bytes) noexcept
{
    jassert (numChannels >= 1 && numChannels <= maxChannels);
    switch (bitsPerSample)
    {
    case 8:
        floatToIntegers<8> (channels, numChannels, numFrames, bytes);
        break;
    case 16:
        floatToIntegers<16> (channels, numChannels, numFrames, bytes);
        break;
    case 24:
        floatToIntegers<24> (channels, numChannels, numFrames, bytes);
        break;
    case 32:
        for (int i = 0; i < numFrames; ++i)
            for (int c = 0; c < numChannels; ++c)
                std::memcpy (bytes + (i * numChannels + c) * 4, channels[c] + i, 4);
        break;
    default:
        jassertfalse;
        break;
    }
}

} // namespace brevalon::app
