#include "renderer/SampleConversion.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__GNUC__) && defined(__x86_64__)
#    include <immintrin.h>
#    define BREVALON_AVX2 1
#endif

namespace brevalon::renderer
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

#if BREVALON_AVX2
bool cpuHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

const bool hasAvx2 = cpuHasAvx2();
bool vectorised = hasAvx2;

#    define BREVALON_VECTOR __attribute__ ((target ("avx2")))

// Byte shuffles between 24-bit samples and the top three bytes of 32-bit lanes.
BREVALON_VECTOR __m128i expand24() noexcept
{
    return _mm_setr_epi8 (-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
}

BREVALON_VECTOR __m128i pack24() noexcept
{
    return _mm_setr_epi8 (0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
}

// Four frames' 32-bit integers, interleaved when stereo, as JUCE's reader makes them.
template <int bits, int numChannels> BREVALON_VECTOR void loadFour (const unsigned char* p, __m128i& first, __m128i& second) noexcept
{
    if constexpr (bits == 24)
    {
        first = _mm_shuffle_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)), expand24());
        if constexpr (numChannels == 2)
            second = _mm_shuffle_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + 12)), expand24());
    }
    else if constexpr (numChannels == 2)
    {
        const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
        first = _mm_unpacklo_epi16 (_mm_setzero_si128(), v);
        second = _mm_unpackhi_epi16 (_mm_setzero_si128(), v);
    }
    else
    {
        first = _mm_unpacklo_epi16 (_mm_setzero_si128(), _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)));
    }
}

// wavBytesToFloat for 16 and 24 bits, four frames at a time; returns the frames done. The floats
// are JUCE's: each integer converted, then multiplied by 2^-31.
template <int bits, int numChannels>
BREVALON_VECTOR int integersToFloatVector (const unsigned char* bytes, float* const* channels, int numFrames) noexcept
{
    constexpr int frameBytes = numChannels * bits / 8;
    const __m128 scale = _mm_set1_ps (fromInt32);
    int i = 0;
    for (; i + 4 <= numFrames; i += 4)
    {
        __m128i first, second;
        loadFour<bits, numChannels> (bytes + i * frameBytes, first, second);
        if constexpr (numChannels == 2)
        {
            const __m128 a = _mm_castsi128_ps (first), b = _mm_castsi128_ps (second);
            const __m128i left = _mm_castps_si128 (_mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)));
            const __m128i right = _mm_castps_si128 (_mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
            _mm_storeu_ps (channels[0] + i, _mm_mul_ps (_mm_cvtepi32_ps (left), scale));
            _mm_storeu_ps (channels[1] + i, _mm_mul_ps (_mm_cvtepi32_ps (right), scale));
        }
        else
        {
            _mm_storeu_ps (channels[0] + i, _mm_mul_ps (_mm_cvtepi32_ps (first), scale));
        }
    }
    return i;
}
#endif

// Integers first, as JUCE does, into the float arrays; then JUCE's own vectorised scaling.
template <int bits, int numChannels> void integersToFloat (const unsigned char* bytes, float* const* channels, int numFrames) noexcept
{
    int done = 0;
#if BREVALON_AVX2
    if constexpr (bits == 16 || bits == 24)
        if (vectorised)
            done = integersToFloatVector<bits, numChannels> (bytes, channels, numFrames);
#endif
    constexpr int sampleBytes = bits / 8;
    constexpr int frameBytes = numChannels * sampleBytes;
    for (int c = 0; c < numChannels; ++c)
    {
        auto* out = reinterpret_cast<std::int32_t*> (channels[c]);
        const unsigned char* in = bytes + c * sampleBytes;
        for (int i = done; i < numFrames; ++i)
            out[i] = storedToInt32<bits> (in + i * frameBytes);
        juce::FloatVectorOperations::convertFixedToFloat (channels[c] + done, out + done, fromInt32, numFrames - done);
    }
}

template <int bits> void integersToFloat (const unsigned char* bytes, int numChannels, float* const* channels, int numFrames) noexcept
{
    if (numChannels == 1)
        integersToFloat<bits, 1> (bytes, channels, numFrames);
    else
        integersToFloat<bits, 2> (bytes, channels, numFrames);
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
BREVALON_VECTOR int floatsToInt32Vector (const float* in, std::int32_t* out, int numSamples) noexcept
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

// The stored samples of four frames' integers, 16 or 24 bits; 16 bytes are stored, the bytes
// beyond the four frames to be overwritten by the next ones.
template <int bits> BREVALON_VECTOR void storeFour (__m128i first, __m128i second, unsigned char* p, bool stereo) noexcept
{
    first = _mm_srai_epi32 (first, 32 - bits);
    second = _mm_srai_epi32 (second, 32 - bits);
    if constexpr (bits == 16)
    {
        const __m128i packed = _mm_packs_epi32 (first, second); // in range: no saturation
        if (stereo)
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), packed);
        else
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (p), packed);
    }
    else
    {
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), _mm_shuffle_epi8 (first, pack24()));
        if (stereo)
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (p + 12), _mm_shuffle_epi8 (second, pack24()));
    }
}

// Interleaves and stores frames of 32-bit integers four at a time; returns the frames done.
template <int bits, int numChannels>
BREVALON_VECTOR int storeIntegersVector (const std::int32_t* const* integers, int numFrames, unsigned char* bytes) noexcept
{
    constexpr int frameBytes = numChannels * bits / 8;
    int i = 0;
    for (; i + 4 <= numFrames; i += 4)
    {
        const __m128i left = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (integers[0] + i));
        if constexpr (numChannels == 2)
        {
            const __m128i right = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (integers[1] + i));
            storeFour<bits> (_mm_unpacklo_epi32 (left, right), _mm_unpackhi_epi32 (left, right), bytes + i * frameBytes, true);
        }
        else
        {
            storeFour<bits> (left, left, bytes + i * frameBytes, false);
        }
    }
    return i;
}
#endif

void floatsToInt32 (const float* in, std::int32_t* out, int numSamples) noexcept
{
    int i = 0;
#if BREVALON_AVX2
    if (vectorised)
        i = floatsToInt32Vector (in, out, numSamples);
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

template <int bits, int numChannels> void floatToIntegers (const float* const* channels, int numFrames, unsigned char* bytes) noexcept
{
    constexpr int sampleBytes = bits / 8;
    constexpr int frameBytes = numChannels * sampleBytes;
    std::int32_t integers[maxChannels][batchFrames];
    const std::int32_t* const rows[maxChannels] = { integers[0], integers[1] };
    for (int start = 0; start < numFrames; start += batchFrames)
    {
        const int count = std::min (batchFrames, numFrames - start);
        for (int c = 0; c < numChannels; ++c)
            floatsToInt32 (channels[c] + start, integers[c], count);
        unsigned char* out = bytes + start * frameBytes;
        int i = 0;
#if BREVALON_AVX2
        if constexpr (bits == 16 || bits == 24)
            if (vectorised)
                i = storeIntegersVector<bits, numChannels> (rows, count, out);
#endif
        for (; i < count; ++i)
            for (int c = 0; c < numChannels; ++c)
                int32ToStored<bits> (integers[c][i], out + i * frameBytes + c * sampleBytes);
    }
}

template <int bits> void floatToIntegers (const float* const* channels, int numChannels, int numFrames, unsigned char* bytes) noexcept
{
    if (numChannels == 1)
        floatToIntegers<bits, 1> (channels, numFrames, bytes);
    else
        floatToIntegers<bits, 2> (channels, numFrames, bytes);
}

} // namespace

bool useVectorInstructions (bool wanted) noexcept
{
#if BREVALON_AVX2
    const bool previous = vectorised;
    vectorised = wanted && hasAvx2;
    return previous;
#else
    juce::ignoreUnused (wanted);
    return false;
#endif
}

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

} // namespace brevalon::renderer
