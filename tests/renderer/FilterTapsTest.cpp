// --print-taps and --export-ir against the filter design they must reproduce.

#include "renderer/FilterTaps.h"
#include "RenderTestSupport.h"

#include "processor/dsp/FirDesign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace brevalon::test;

namespace
{

// Rates, corners and slopes whose plain values the plug-in uses exactly as given.
const struct
{
    // The frequency keeps one decimal place when turned into an argument, so 22500.5 reaches the
    // renderer unchanged; rates and slopes are whole numbers and are printed without decimals.
    double rate, frequency, slopePercent;
} designCases[] = {
    { 96000, 21000, 75 },   { 192000, 21000, 75 },   { 88200, 20000, 0 },
    { 384000, 25000, 100 }, { 176400, 22500.5, 50 }, { 352800, 24000, 25 },
};

// Turns one design case into renderer options. juce::String (value, places) fixes the decimals, so
// {176400, 22500.5, 50} becomes --rate 176400 --frequency 22500.5 --slope 50, and a frequency of
// 21000 becomes 21000.0.
juce::StringArray designArguments (double rate, double frequency, double slopePercent)
{
    return { "--rate", juce::String (rate, 0), "--frequency", juce::String (frequency, 1), "--slope", juce::String (slopePercent, 0) };
}

// Parses a printed tap with strtod and records a failure if any character is left after the
// number, so a line with trailing text cannot pass. The parsed value is returned either way.
double parseDouble (const juce::String& text)
{
    char* end = nullptr;
    const double value = std::strtod (text.toRawUTF8(), &end);
    EXPECT_EQ (*end, '\0') << text;
    return value;
}

} // namespace

TEST (RenderFilterTaps, PrintTapsMatchesTheDesign)
{
    for (const auto& c : designCases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.frequency << " Hz, slope " << c.slopePercent);
        // The reference taps come from the design function itself, with the slope turned from
        // percent into a fraction (75 becomes 0.75).
        const auto design = brevalon::designLowpass (c.frequency, c.slopePercent / 100.0, c.rate);

        auto arguments = designArguments (c.rate, c.frequency, c.slopePercent);
        arguments.add ("--print-taps");
        const auto run = runRenderer (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        // trimEnd drops the final newline so it adds no empty line. The output is three header
        // lines (nominal length, tap count, read offset), then one tap a line.
        const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
        ASSERT_EQ (lines.size(), 3 + design.count);
        EXPECT_EQ (lines[0].getIntValue(), design.nominalLength);
        EXPECT_EQ (lines[1].getIntValue(), design.count);
        EXPECT_EQ (lines[2].getIntValue(), design.readOffset);
        // 17 significant digits give every double back exactly.
        for (int i = 0; i < design.count; ++i)
            EXPECT_EQ (parseDouble (lines[3 + i]), design.coefficients[(size_t)i]) << "tap " << i;
    }
}

// The exported file is a RIFF/WAVE with an IEEE-float (format 3) fmt chunk of 18 bytes, a fact
// chunk and the taps as little-endian 64-bit floats, laid out here byte by byte.
TEST (RenderFilterTaps, ExportIrWritesTheTapsAsFloat64Wave)
{
    TemporaryFolder folder;
    for (const auto& c : designCases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.frequency << " Hz, slope " << c.slopePercent);
        const auto design = brevalon::designLowpass (c.frequency, c.slopePercent / 100.0, c.rate);
        // Every case writes the same name in one folder, so each export replaces the previous one.
        const auto file = folder.file ("ir.wav");

        auto arguments = designArguments (c.rate, c.frequency, c.slopePercent);
        arguments.addArray ({ "--export-ir", file.getFullPathName(), "--quiet" });
        const auto run = runRenderer (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // With --quiet, a successful export prints nothing at all.
        EXPECT_TRUE (run.output.isEmpty()) << run.output;

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        const auto dataBytes = static_cast<size_t> (design.count) * 8;
        // 12 bytes of RIFF header and WAVE tag, 26 of fmt chunk (8 of header plus 18), 12 of fact
        // chunk and 8 of data header. For 100 taps the file is 58 + 800 = 858 bytes.
        ASSERT_EQ (bytes.getSize(), 12 + 26 + 12 + 8 + dataBytes);
        juce::MemoryInputStream in (bytes, false);
        // Reads a four-byte chunk tag. The fifth byte stays zero and ends the string.
        const auto tag = [&in]
        {
            char text[5] = {};
            in.read (text, 4);
            return std::string (text);
        };
        EXPECT_EQ (tag(), "RIFF");
        // The RIFF size counts everything after its own tag and size field, hence the 8 bytes
        // taken off.
        EXPECT_EQ (in.readInt(), static_cast<int> (bytes.getSize() - 8));
        EXPECT_EQ (tag(), "WAVE");
        EXPECT_EQ (tag(), "fmt ");
        EXPECT_EQ (in.readInt(), 18);
        // The fields in order: format 3, one channel, the rate, a byte rate of rate × 8, a block
        // of 8 bytes, 64 bits, and a zero extension size that makes the chunk 18 bytes.
        EXPECT_EQ (in.readShort(), 3);
        EXPECT_EQ (in.readShort(), 1);
        EXPECT_EQ (in.readInt(), static_cast<int> (c.rate));
        EXPECT_EQ (in.readInt(), static_cast<int> (c.rate) * 8);
        EXPECT_EQ (in.readShort(), 8);
        EXPECT_EQ (in.readShort(), 64);
        EXPECT_EQ (in.readShort(), 0);
        EXPECT_EQ (tag(), "fact");
        // The fact chunk holds one 32-bit field, the frame count, which here is the tap count.
        EXPECT_EQ (in.readInt(), 4);
        EXPECT_EQ (in.readInt(), design.count);
        EXPECT_EQ (tag(), "data");
        EXPECT_EQ (in.readInt(), static_cast<int> (dataBytes));
        // JUCE's readDouble reads little-endian, so each tap is compared in the byte order the
        // file must use.
        for (int i = 0; i < design.count; ++i)
            EXPECT_EQ (in.readDouble(), design.coefficients[(size_t)i]) << "tap " << i;
        // Only the target remains, so no temporary file from the export is left beside it.
        EXPECT_EQ (folder.contents(), juce::StringArray ("ir.wav")) << "no temporary file left";
    }
}

// --export-ir writes WAV whatever the name, so a name with another format's extension is refused
// as a render's output would be, and nothing is written; names of no audio format are kept.
TEST (RenderFilterTaps, ExportIrRefusesTheExtensionOfAnotherFormat)
{
    const struct
    {
        const char* name;
        int exitCode;
        const char* messagePart;
    } cases[] = {
        { "ir.aiff", 2, "ir.aiff: the extension is AIFF's but the output format is WAV" },
        { "ir.AIF", 2, "ir.AIF: the extension is AIFF's" },
        { "ir.flac", 2, "ir.flac: the extension is FLAC's" },
        { "ir.wav", 0, "" },
        { "ir.WAV", 0, "" },
        { "ir.taps", 0, "" },
        { "ir", 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        brevalon::renderer::Console console (true);
        // Called in-process with an empty second argument. Extensions are matched regardless of
        // case, as the .AIF and .WAV cases show.
        const auto status = brevalon::renderer::exportImpulseResponse (folder.file (c.name).getFullPathName(), {}, 96000.0, console);
        EXPECT_EQ (status.exitCode, c.exitCode) << status.message;
        EXPECT_TRUE (status.message.contains (c.messagePart)) << status.message;
        // A refusal leaves the folder empty, and an accepted name leaves exactly that one file.
        EXPECT_EQ (folder.contents(), c.exitCode == 0 ? juce::StringArray (c.name) : juce::StringArray());
    }
}
