// brevalon-render over several files at once (--output-dir DIR INPUT...): every output is the one
// a render of that file alone gives, names are checked before any work, a failing file is named
// and leaves nothing while the others finish, progress shows on a terminal, and a signal stops
// every job without leaving temporary files.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

using namespace brevalon::test;

namespace
{

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}

// Names in a folder that are temporary files of an unfinished output.
juce::StringArray temporaries (const juce::File& folder)
{
    juce::StringArray found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator (folder.getFullPathName().toStdString(), error))
        if (const auto name = entry.path().filename().string(); name.rfind (".brevalon-", 0) == 0)
            found.add (name);
    return found;
}

} // namespace

// Each output of a batch is byte for byte the file a single render of its input writes, with
// several files rendered at once, in every format, dithered or not.
TEST (RenderBatch, OutputsEqualSingleRenders)
{
    TemporaryFolder folder;
    const struct
    {
        const char* name;
        double rate;
        int channels, bits;
        const char* format;
    } inputs[] = {
        { "one.wav", 96000, 2, 24, "wav" },  { "two.flac", 192000, 2, 16, "flac" }, { "three.aiff", 88200, 1, 16, "aiff" },
        { "four.wav", 44100, 2, 16, "wav" }, { "five.wav", 384000, 1, 32, "wav" },
    };
    folder.file ("in").createDirectory();
    juce::StringArray arguments{ "--jobs", "3", "--slope", "40", "--output-dir", folder.file ("out").getFullPathName() };
    unsigned seed = 50;
    for (const auto& input : inputs)
    {
        const auto file = folder.file ("in").getChildFile (input.name);
        writeAudioFile (file, makeNoise (input.channels, 70000, ++seed, 0.2f), input.rate, input.format, input.bits);
        arguments.add (file.getFullPathName());
    }
    const auto batch = runRenderer (arguments);
    ASSERT_EQ (batch.exitCode, 0) << batch.output;
    EXPECT_TRUE (batch.output.contains ("5 files rendered into ")) << batch.output;

    folder.file ("single").createDirectory();
    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.name);
        const auto single = folder.file ("single").getChildFile (input.name);
        ASSERT_EQ (
            runRenderer ({ "--slope", "40", folder.file ("in").getChildFile (input.name).getFullPathName(), single.getFullPathName() })
                .exitCode,
            0);
        EXPECT_TRUE (bytesOf (folder.file ("out").getChildFile (input.name)) == bytesOf (single));
    }
}

// With --format the outputs take that format's extension; without, they keep the input's name.
TEST (RenderBatch, FormatOptionGivesTheOutputsItsExtension)
{
    TemporaryFolder folder;
    writeAudioFile (folder.file ("a.wav"), makeNoise (2, 5000, 61), 96000.0, "wav", 24);
    writeAudioFile (folder.file ("b.aiff"), makeNoise (2, 5000, 62), 96000.0, "aiff", 24);
    writeAudioFile (folder.file ("c.flac"), makeNoise (2, 5000, 63), 96000.0, "flac", 24);
    const auto run =
        runRenderer ({ "--format", "flac", "--output-dir", folder.file ("out").getFullPathName(), folder.file ("a.wav").getFullPathName(),
                       folder.file ("b.aiff").getFullPathName(), folder.file ("c.flac").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (juce::File (folder.file ("out")).findChildFiles (juce::File::findFiles, false).size(), 3);
    for (const char* name : { "a.flac", "b.flac", "c.flac" })
        EXPECT_TRUE (readAudioFile (folder.file ("out").getChildFile (name)).formatName.startsWith ("FLAC")) << name;
}

// Names that cannot all be written are usage errors found before any work: nothing is created.
TEST (RenderBatch, NameClashesAreUsageErrorsBeforeAnyWork)
{
    const struct
    {
        const char* description;
        juce::StringArray options; // besides --output-dir
        juce::StringArray inputs;  // relative to the test folder
        const char* outputFolder;  // relative to the test folder
        const char* messagePart;
    } cases[] = {
        { "same name in two folders", {}, { "a/x.wav", "b/y.wav", "b/x.wav" }, "out", "a/x.wav and " },
        { "same input twice", {}, { "a/x.wav", "a/x.wav" }, "out", "both would be written to" },
        { "same name once converted", { "--format", "aiff" }, { "a/x.wav", "a/x.aiff" }, "out", "both would be written to" },
        { "output folder holds the inputs", {}, { "a/x.wav", "b/y.wav" }, "a", "would replace an input file" },
        { "output folder reached through ..", {}, { "b/y.wav" }, "a/../b", "would replace an input file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        TemporaryFolder folder;
        for (const char* name : { "a/x.wav", "a/x.aiff", "b/x.wav", "b/y.wav" })
        {
            folder.file (name).getParentDirectory().createDirectory();
            writeAudioFile (folder.file (name), makeNoise (2, 3000, 64), 96000.0, juce::File (name).getFileExtension().substring (1), 24);
        }
        const auto before = bytesOf (folder.file ("a/x.wav"));
        auto arguments = c.options;
        arguments.addArray ({ "--output-dir", folder.file (c.outputFolder).getFullPathName() });
        for (const auto& input : c.inputs)
            arguments.add (folder.file (input).getFullPathName());

        const auto run = runRenderer (arguments);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains (c.messagePart)) << run.output;
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
        EXPECT_FALSE (folder.file ("out").exists());
        EXPECT_EQ (folder.contents(), juce::StringArray ({ "a", "b" }));
        EXPECT_EQ (folder.file ("a").findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 2);
        EXPECT_TRUE (bytesOf (folder.file ("a/x.wav")) == before);
    }
}

// A file that fails is named and leaves no output; the others are rendered; the exit status is
// the worst of all (a usage-class failure, 2, above a file error, 1).
TEST (RenderBatch, FailingFilesAreNamedAndTheOthersFinish)
{
    TemporaryFolder folder;
    writeAudioFile (folder.file ("good1.wav"), makeNoise (2, 8000, 71), 96000.0, "wav", 24);
    writeAudioFile (folder.file ("good2.wav"), makeNoise (1, 8000, 72), 192000.0, "wav", 24);
    folder.file ("broken.wav").replaceWithText ("not a RIFF file at all");
    writeAudioFile (folder.file ("eight.wav"), makeNoise (2, 8000, 73), 96000.0, "wav", 8); // FLAC stores no 8 bits
    const auto out = folder.file ("out");

    const auto fileErrorOnly =
        runRenderer ({ "--jobs", "2", "--output-dir", out.getFullPathName(), folder.file ("good1.wav").getFullPathName(),
                       folder.file ("broken.wav").getFullPathName(), folder.file ("good2.wav").getFullPathName() });
    EXPECT_EQ (fileErrorOnly.exitCode, 1) << fileErrorOnly.output;
    EXPECT_TRUE (fileErrorOnly.output.contains ("broken.wav: not a WAV, AIFF or FLAC file")) << fileErrorOnly.output;
    EXPECT_TRUE (fileErrorOnly.output.contains ("1 of 3 files failed: ")) << fileErrorOnly.output;
    EXPECT_EQ (juce::File (out).findChildFiles (juce::File::findFiles, false, "*").size(), 2);
    EXPECT_TRUE (out.getChildFile ("good1.wav").existsAsFile());
    EXPECT_TRUE (out.getChildFile ("good2.wav").existsAsFile());
    EXPECT_FALSE (out.getChildFile ("broken.wav").exists());

    out.deleteRecursively();
    const auto worst =
        runRenderer ({ "--format", "flac", "--output-dir", out.getFullPathName(), folder.file ("eight.wav").getFullPathName(),
                       folder.file ("broken.wav").getFullPathName(), folder.file ("good1.wav").getFullPathName() });
    EXPECT_EQ (worst.exitCode, 2) << worst.output;
    EXPECT_TRUE (worst.output.contains ("FLAC cannot store the 8-bit samples of ")) << worst.output;
    EXPECT_TRUE (worst.output.contains ("2 of 3 files failed: ")) << worst.output;
    EXPECT_EQ (out.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    EXPECT_TRUE (out.getChildFile ("good1.flac").existsAsFile());
    EXPECT_EQ (temporaries (folder.file ("out")), juce::StringArray());
}

// On a terminal the batch shows files done and the overall speed; through a pipe it does not.
TEST (RenderBatch, ProgressOnATerminal)
{
    TemporaryFolder folder;
    juce::StringArray arguments{ "--output-dir", folder.file ("out").getFullPathName() };
    for (const char* name : { "a.wav", "b.wav", "c.wav" })
    {
        writeAudioFile (folder.file (name), makeNoise (2, 96000, 81), 96000.0, "wav", 24);
        arguments.add (folder.file (name).getFullPathName());
    }
    const auto onTerminal = runRendererOnTerminal (arguments);
    if (onTerminal.exitCode == -1)
        GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_EQ (onTerminal.exitCode, 0) << onTerminal.output;
    EXPECT_TRUE (onTerminal.output.contains ("Rendering: 3 of 3 files done, 100 %, ")) << onTerminal.output;
    EXPECT_TRUE (onTerminal.output.contains ("x real time")) << onTerminal.output;

    const auto piped = runRenderer (arguments);
    ASSERT_EQ (piped.exitCode, 0) << piped.output;
    EXPECT_FALSE (piped.output.contains ("files done") || piped.output.contains ("real time")) << piped.output;
}

// SIGINT in the middle of a batch stops every job: no temporary file is left in the output
// folder, the outputs not finished do not appear, and the exit status is 128 + 2.
TEST (RenderBatch, InterruptLeavesNoTemporaryFiles)
{
    TemporaryFolder folder;
    juce::StringArray arguments{ "--jobs", "2", "--slope", "100", "--output-dir", folder.file ("out").getFullPathName() };
    for (const char* name : { "a.wav", "b.wav", "c.wav" })
    {
        // Ten minutes of 384 kHz stereo, sparse: a header and a length, no data blocks.
        constexpr juce::int64 frames = juce::int64{ 384000 } * 600;
        writeWavHeader (folder.file (name), 384000, 2, frames);
        std::filesystem::resize_file (folder.file (name).getFullPathName().toStdString(), static_cast<std::uintmax_t> (44 + frames * 4));
        arguments.add (folder.file (name).getFullPathName());
    }

    RendererProcess renderer (arguments);
    // Both jobs have started once two temporary files exist.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (temporaries (folder.file ("out")).size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_EQ (temporaries (folder.file ("out")).size(), 2) << "the jobs never started";
    renderer.sendSignal (SIGINT);
    const auto run = renderer.finish();

    EXPECT_EQ (run.killedBy, 0) << run.output;
    EXPECT_EQ (run.exitCode, 128 + SIGINT) << run.output;
    EXPECT_EQ (folder.file ("out").findChildFiles (juce::File::findFilesAndDirectories, false, "*"), juce::Array<juce::File>());
}
