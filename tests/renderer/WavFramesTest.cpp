// The renderer's own WAV reading and writing, which convert whole chunks at once, against JUCE's
// WAV reader and writer, which the renderer used before and whose output it must keep: the same
// floats from every kind of WAV file, and the same file bytes from every kind of sample,
// including the ones at and beyond full scale, NaN and infinity.

#include "RenderTestSupport.h"
#include "renderer/AudioFileFormats.h"
#include "renderer/SampleConversion.h"
#include "renderer/WavFrameSink.h"
#include "renderer/WavFrameSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

using namespace brevalon::renderer;
using namespace brevalon::test;

namespace
{

// Copies the 32 bits into a float unchanged, so exact NaN payloads of either sign, quiet or
// signalling, can be placed in the samples; a numeric cast would convert the value instead of
// keeping the bit pattern.
float fromBits (juce::uint32 bits)
{
    float value;
    std::memcpy (&value, &bits, 4);
    return value;
}

// Noise beyond full scale, with the values where conversions go wrong mixed in.
juce::AudioBuffer<float> awkwardSamples (int numChannels, int numSamples, unsigned seed)
{
    // Signed zeros, full scale and its neighbours just inside and just outside, denormals, values
    // that fall between the steps of the 8-, 16-, 24- and 32-bit integer grids, infinities, NaNs
    // with payloads and values far beyond full scale: the inputs on which rounding, clipping and
    // NaN handling decide the written bytes.
    const float special[] = {
        0.0f,
        -0.0f,
        1.0f,
        -1.0f,
        std::nextafter (1.0f, 2.0f),
        std::nextafter (-1.0f, -2.0f),
        std::nextafter (1.0f, 0.0f),
        std::nextafter (-1.0f, 0.0f),
        0.5f,
        -0.5f,
        1e-40f,
        -1e-40f,
        std::ldexp (1.0f, -31),
        std::ldexp (3.0f, -32),
        std::ldexp (-1.0f, -24),
        std::ldexp (1.0f, -16) + std::ldexp (1.0f, -17),
        std::ldexp (-1.0f, -8) - std::ldexp (1.0f, -9),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::quiet_NaN(),
        fromBits (0x7fc00005u),
        fromBits (0x7f800001u),
        fromBits (0xffa00007u),
        3.5f,
        -7.25f,
    };
    // Seeded, so each call with the same arguments gives the same buffer, and both conversion
    // passes and both writers see identical input.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (-1.2f, 1.2f);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // About one sample in five is special. For example, channel 1 at i = 2 gives (14 + 1) % 5 = 0,
    // so it takes special[3 % 26], which is -1.0f. Elsewhere the sample is uniform noise in ±1.2,
    // which also covers values beyond full scale.
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, (i * 7 + channel) % 5 == 0 ? special[(i + channel) % std::size (special)] : value (random));
    return buffer;
}

// Runs the conversions with the vector instructions, then with the plain loops, restoring the
// default afterwards.
class BothConversions
{
public:
    // Restores vector instructions when the object goes out of scope, so later tests in the same
    // program start from the default even after a failed body.
    ~BothConversions() { useVectorInstructions (true); }
    template <typename Body> void run (Body body)
    {
        // The body runs once per setting and must therefore be repeatable: it rebuilds its output
        // on each run instead of reusing the first one.
        for (const bool vector : { true, false })
        {
            SCOPED_TRACE (vector ? "vector instructions" : "plain loops");
            useVectorInstructions (vector);
            body();
        }
    }
};

// A failed load is reported and an empty block is returned, so the byte comparison that follows
// then fails as well.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes));
    return bytes;
}

// A WAV file written byte by byte: a format chunk of `formatTag` (1 PCM, 3 float, 0xFFFE
// extensible with that subformat), optionally a LIST chunk before the data, and the samples.
void writeWavByHand (const juce::File& file, int formatTag, int numChannels, int bits, const juce::MemoryBlock& samples, bool listChunk)
{
    juce::MemoryOutputStream chunks;
    // Bytes per frame; for example, 2 channels of 24 bits give 6 bytes and a byte rate of 96000 ×
    // 6 = 576000.
    const int frameBytes = numChannels * bits / 8;
    const bool extensible = formatTag == 0xfffe;
    chunks.write ("fmt ", 4);
    // The extensible format chunk is 16 bytes plus a 2-byte extension size plus 22 bytes of
    // extension.
    chunks.writeInt (extensible ? 40 : 16);
    chunks.writeShort (static_cast<short> (formatTag));
    chunks.writeShort (static_cast<short> (numChannels));
    chunks.writeInt (96000);
    chunks.writeInt (96000 * frameBytes);
    chunks.writeShort (static_cast<short> (frameBytes));
    chunks.writeShort (static_cast<short> (bits));
    if (extensible)
    {
        // The 22 extension bytes are the valid bits (2), the channel mask (4) and the subformat
        // (16), in the order they are written below.
        chunks.writeShort (22);
        chunks.writeShort (static_cast<short> (bits));
        chunks.writeInt (numChannels == 1 ? 4 : 3); // front centre; front left and right
        const unsigned char pcmGuid[16] = { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
        chunks.write (pcmGuid, 16);
    }
    if (listChunk)
    {
        // A LIST holding an INFO list with one 5-byte ISFT entry: 4 + 4 + 4 + 5 = 17 bytes. The
        // odd size forces a pad byte, which a reader must skip to find "data"; the "odd bytes"
        // case depends on it.
        chunks.write ("LIST", 4);
        chunks.writeInt (17);
        chunks.write ("INFOISFT\x05\0\0\0abcd\0", 17);
        chunks.writeByte (0); // pad to even
    }
    chunks.write ("data", 4);
    // The data size is taken from the samples actually written, so the header is complete and
    // matches the file's length.
    chunks.writeInt (static_cast<int> (samples.getSize()));
    chunks << samples;

    // ASSERT in a void helper only returns from it; the calling test then fails when it opens the
    // file.
    ASSERT_TRUE (writeRiffWave (file, chunks));
}

// Arbitrary bytes, so every bit pattern turns up in the samples, including NaNs in float files;
// the cast keeps the low 8 bits of each draw, and the seed makes the content repeatable.
juce::MemoryBlock randomBytes (size_t size, unsigned seed)
{
    std::mt19937 random (seed);
    juce::MemoryBlock bytes (size);
    for (size_t i = 0; i < size; ++i)
        bytes[static_cast<int> (i)] = static_cast<char> (random());
    return bytes;
}

} // namespace

TEST (WavFrames, SinkWritesTheBytesJuceWrites)
{
    TemporaryFolder folder;
    AudioFileFormats formats;
    BothConversions conversions;
    // 2 × 4 × 4 × 2 = 64 combinations, each run with both conversions. Length 0 gives a file with
    // no frames, and the rate 88200.7 checks that a fractional rate lands in the header as JUCE
    // writes it.
    for (const int channels : { 1, 2 })
        for (const int bits : { 8, 16, 24, 32 })
            for (const int length : { 0, 1, 3, 2049 })
                for (const double rate : { 96000.0, 88200.7 })
                    conversions.run (
                        [&]
                        {
                            SCOPED_TRACE (testing::Message()
                                          << channels << " channel(s), " << bits << " bits, " << length << " frames, " << rate << " Hz");
                            // The seed varies with the combination but is the same for both
                            // conversion passes.
                            const auto samples = awkwardSamples (channels, length, static_cast<unsigned> (bits + length));
                            const auto byJuce = folder.file ("juce.wav");
                            const auto bySink = folder.file ("sink.wav");
                            ASSERT_TRUE (formats.writeFile (byJuce, *formats.findByName ("wav"), samples, rate, bits).ok());

                            ASSERT_TRUE (WavFrameSink::canWrite (channels, bits, length));
                            // Deleted first because a JUCE FileOutputStream on an existing file
                            // writes after its end; the second pass would otherwise append to the
                            // first pass's file.
                            bySink.deleteFile();
                            WavFrameSink sink (std::make_unique<juce::FileOutputStream> (bySink), rate, channels, bits);
                            // In two writes, the first of an odd length.
                            const int first = length / 3;
                            ASSERT_TRUE (sink.write (samples, 0, first));
                            ASSERT_TRUE (sink.write (samples, first, length - first));
                            ASSERT_TRUE (sink.finish());

                            // Compares the whole files, header included, byte for byte.
                            EXPECT_TRUE (bytesOf (bySink) == bytesOf (byJuce));
                        });
}

TEST (WavFrames, SinkLeavesFilesOf4GiBToJuce)
{
    // 2 × 3 × 700,000,000 = 4.2e9 bytes fits below 2^32 = 4,294,967,296, while 716,000,000 frames
    // make 4,296,000,000 bytes and do not; 3 channels and 20 bits are declined outright.
    EXPECT_TRUE (WavFrameSink::canWrite (2, 24, 700'000'000));  // 4.2 GB, below 2^32 bytes
    EXPECT_FALSE (WavFrameSink::canWrite (2, 24, 716'000'000)); // past 2^32 bytes
    EXPECT_FALSE (WavFrameSink::canWrite (3, 24, 100));
    EXPECT_FALSE (WavFrameSink::canWrite (2, 20, 100));
}

TEST (WavFrames, SourceReadsWhatJucesReaderReads)
{
    TemporaryFolder folder;
    AudioFileFormats formats;
    const struct
    {
        const char* description;
        int formatTag; // 0: written by JUCE's writer
        int channels, bits;
        bool listChunk;
    } cases[] = {
        { "JUCE 8-bit mono", 0, 1, 8, false },         { "JUCE 16-bit stereo", 0, 2, 16, false },
        { "JUCE 24-bit mono", 0, 1, 24, false },       { "JUCE 24-bit stereo", 0, 2, 24, false },
        { "JUCE float stereo", 0, 2, 32, false },      { "PCM 32-bit integer", 1, 2, 32, false },
        { "PCM 24-bit after LIST", 1, 2, 24, true },   { "PCM 16-bit odd bytes", 1, 1, 16, true },
        { "extensible 24-bit", 0xfffe, 2, 24, false }, { "extensible 16-bit mono", 0xfffe, 1, 16, true },
        { "float with NaNs", 3, 2, 32, true },
    };
    // 3001 frames, an odd count, so the two reads below (1000 + 2001 frames) meet at an arbitrary
    // point.
    constexpr int frames = 3001;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const auto file = folder.file ("in.wav");
        if (c.formatTag == 0)
            writeAudioFile (file, awkwardSamples (c.channels, frames, 5), 96000.0, "wav", c.bits);
        else
            writeWavByHand (file, c.formatTag, c.channels, c.bits, randomBytes (static_cast<size_t> (frames * c.channels * c.bits / 8), 9),
                            c.listChunk);

        Status status;
        auto reader = formats.openReader (file, status);
        ASSERT_NE (reader, nullptr) << status.message;
        ASSERT_EQ (reader->lengthInSamples, frames);
        juce::AudioBuffer<float> byJuce (c.channels, frames), bySource (c.channels, frames);
        // The reference read is made once through JUCE's reader and shared by both passes.
        ASSERT_TRUE (reader->read (&byJuce, 0, frames, 0, true, true));

        BothConversions conversions;
        conversions.run (
            [&]
            {
                // A new source is created for each pass, so the second pass does not continue from
                // the first pass's position.
                const auto source = WavFrameSource::create (file, *reader);
                ASSERT_NE (source, nullptr);
                EXPECT_EQ (source->getLength(), frames);
                juce::AudioBuffer<float> piece (c.channels, frames);
                // Cleared so that frames left over from the previous pass cannot make the
                // comparison pass.
                bySource.clear();
                // Each read fills `piece` from its index 0, and the frames are then copied to
                // their place in `bySource`.
                for (const auto& [start, count] : { std::pair{ 0, 1000 }, std::pair{ 1000, 2001 } })
                {
                    ASSERT_TRUE (source->read (piece, start, count));
                    for (int channel = 0; channel < c.channels; ++channel)
                        bySource.copyFrom (channel, start, piece, channel, 0, count);
                }
                EXPECT_TRUE (identical (bySource, byJuce));
            });
    }
}

// Files it would read differently from the reader are left to the reader: other formats, and
// WAV headers the renderer completes from the file's length.
TEST (WavFrames, SourceDeclinesWhatItCannotReadAlike)
{
    TemporaryFolder folder;
    AudioFileFormats formats;
    const auto aiff = folder.file ("in.aiff");
    writeAudioFile (aiff, makeNoise (2, 1000, 3), 96000.0, "aiff", 24);
    const auto placeholder = folder.file ("unfinished.wav");
    // 6000 bytes = 1000 frames of 2 channels × 3 bytes.
    writeWavByHand (placeholder, 1, 2, 24, randomBytes (6000, 4), false);
    {
        // The stream is closed at the end of the block, so the patch is on disk before the file is
        // opened.
        juce::FileOutputStream patch (placeholder);
        patch.setPosition (4);
        patch.writeInt (0); // RIFF size of a recording that never finished
    }
    for (const auto& file : { aiff, placeholder })
    {
        SCOPED_TRACE (file.getFileName());
        Status status;
        auto reader = formats.openReader (file, status);
        // The reader still opens both files; only the source declines them.
        ASSERT_NE (reader, nullptr) << status.message;
        EXPECT_EQ (WavFrameSource::create (file, *reader), nullptr);
    }
}
