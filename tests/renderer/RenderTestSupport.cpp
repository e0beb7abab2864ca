/*
 * Starts brevalon-render as a child process for the tests and collects what it prints. runRenderer
 * builds a RendererProcess, which spawns the program with standard input fed from a string and
 * stdout and stderr merged into one pipe. finish then drains that pipe and reaps the child, giving
 * the output plus either the exit code or the signal that killed it. The destructor kills and
 * reaps a child that was never finished. runRendererOnTerminal runs the program on a
 * pseudo-terminal instead, and the last two helpers write raw WAV bytes by hand.
 */
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so the renderer inherits the test's environment, XDG_CONFIG_HOME
// included.
extern char** environ;

namespace brevalon::test
{
namespace
{
// The renderer's argument vector for exec: the program and the arguments, null-terminated.
class RendererArguments
{
public:
    // Every string is stored before any pointer is taken, because growing the vector can move the
    // strings and invalidate their data pointers. The pointers then stay valid as long as this
    // object lives, which is also why copying is deleted.
    explicit RendererArguments (const juce::StringArray& arguments)
    {
        words.emplace_back (BREVALON_RENDER_PATH);
        for (const auto& argument : arguments)
            words.push_back (argument.toStdString());
        for (auto& word : words)
            pointers.push_back (word.data());
        pointers.push_back (nullptr);
    }
    RendererArguments (const RendererArguments&) = delete;
    RendererArguments& operator= (const RendererArguments&) = delete;

    char* const* get() noexcept { return pointers.data(); }

private:
    std::vector<std::string> words;
    std::vector<char*> pointers;
};
} // namespace

RunResult runRenderer (const juce::StringArray& arguments, const std::string& standardInput)
{
    return RendererProcess (arguments, standardInput).finish();
}

RendererProcess::RendererProcess (const juce::StringArray& arguments, const std::string& standardInput)
{
    // The renderer may exit before it reads its input; the test program must outlive that write.
    std::signal (SIGPIPE, SIG_IGN);

    int inputPipe[2], output[2];
    if (pipe (inputPipe) != 0 || pipe (output) != 0)
    {
        ADD_FAILURE() << "pipe: " << std::strerror (errno);
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // File actions run in order, so the duplicates onto 0, 1 and 2 exist before the four original
    // descriptors are closed in the child. Closing the child's copy of the input's write end lets
    // the renderer see end of input once the parent closes its own copy.
    posix_spawn_file_actions_adddup2 (&actions, inputPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, output[1], STDERR_FILENO);
    for (const int descriptor : { inputPipe[0], inputPipe[1], output[0], output[1] })
        posix_spawn_file_actions_addclose (&actions, descriptor);

    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t defaults;
    sigemptyset (&defaults);
    // An ignored signal stays ignored across exec, so without this reset the renderer would
    // inherit the SIGPIPE ignore set above. These four signals get default handling in the child
    // regardless of the test runner's settings.
    for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP, SIGPIPE })
        sigaddset (&defaults, signalNumber);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF);

    RendererArguments argv (arguments);

    // posix_spawn returns its error number instead of setting errno. Setting pid to -1 makes
    // finish and the destructor skip the child.
    if (const int error = posix_spawn (&pid, BREVALON_RENDER_PATH, &actions, &attributes, argv.get(), environ); error != 0)
    {
        ADD_FAILURE() << "cannot start " << BREVALON_RENDER_PATH << ": " << std::strerror (error);
        pid = -1;
    }
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);

    // The parent must close its copy of the output's write end, or read in finish would never see
    // end of file while this process itself still holds a writer.
    close (inputPipe[0]);
    close (output[1]);
    outputPipe = output[0];
    if (! standardInput.empty())
    {
        // With SIGPIPE ignored, writing to a renderer that has already exited fails with a short
        // count here instead of killing the test program.
        EXPECT_EQ (write (inputPipe[1], standardInput.data(), standardInput.size()), static_cast<ssize_t> (standardInput.size()));
    }
    close (inputPipe[1]);
}

// If finish was never called, the child is killed and reaped so it does not linger; finish sets
// pid to -1, so a finished process skips this.
RendererProcess::~RendererProcess()
{
    if (pid > 0)
    {
        sendSignal (SIGKILL);
        finish();
    }
    if (outputPipe >= 0)
        close (outputPipe);
}

void RendererProcess::sendSignal (int signalNumber) const
{
    // On failure ASSERT_GT returns from this function, so kill is never called with zero or a
    // negative pid, which would signal a whole process group or every process.
    ASSERT_GT (pid, 0);
    kill (pid, signalNumber);
}

// Reads until end of file, which comes once every write end is closed, normally when the renderer
// exits. Reads interrupted by a signal are retried and other read errors stop the loop. A second
// call returns an empty result, because pid is then -1.
RunResult RendererProcess::finish()
{
    RunResult result;
    if (pid <= 0)
        return result;

    juce::MemoryOutputStream text;
    char buffer[4096];
    for (ssize_t count; (count = read (outputPipe, buffer, sizeof (buffer))) != 0;)
    {
        if (count > 0)
            text.write (buffer, static_cast<size_t> (count));
        else if (errno != EINTR)
            break;
    }
    result.output = text.toString();

    int status = 0;
    while (waitpid (pid, &status, 0) < 0 && errno == EINTR)
        ;
    pid = -1;
    if (WIFSIGNALED (status))
        result.killedBy = WTERMSIG (status);
    else
        result.exitCode = WEXITSTATUS (status);
    return result;
}

// forkpty gives the child a pseudo-terminal as standard input, output and error, so the renderer
// behaves as when run from a terminal. On other platforms the result is returned unchanged.
RunResult runRendererOnTerminal (const juce::StringArray& arguments)
{
    RunResult result;
#if defined(__linux__)
    // Everything the child needs is prepared before the fork.
    RendererArguments argv (arguments);

    int terminal = -1;
    const pid_t child = forkpty (&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return result;
    if (child == 0)
    {
        execv (BREVALON_RENDER_PATH, argv.get());
        // _exit is used if execv fails, so the child skips exit handlers and does not flush stdio
        // buffers copied from the parent.
        _exit (127);
    }
    std::string text;
    char buffer[4096];
    // The loop stops on any read result of zero or below; on Linux the terminal side reports an
    // error, not end of file, once the child has closed it.
    for (ssize_t n; (n = read (terminal, buffer, sizeof (buffer))) > 0;)
        text.append (buffer, static_cast<size_t> (n));
    close (terminal);
    int status = 0;
    waitpid (child, &status, 0);
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    result.output = juce::String (text);
#else
    juce::ignoreUnused (arguments);
#endif
    return result;
}

// The RIFF size counts "WAVE" plus the chunks, so 24 bytes of chunks give 28. writeInt writes it
// little-endian, as RIFF expects.
bool writeRiffWave (const juce::File& file, const juce::MemoryOutputStream& chunks)
{
    juce::MemoryOutputStream wav;
    wav.write ("RIFF", 4);
    wav.writeInt (static_cast<int> (4 + chunks.getDataSize()));
    wav.write ("WAVE", 4);
    wav.write (chunks.getData(), chunks.getDataSize());
    return file.replaceWithData (wav.getData(), wav.getDataSize());
}

// Writes only a 16-bit PCM header whose data size comes from claimedFrames, with no samples after
// it. Two channels and 1000 frames give 4 bytes per frame, 4000 data bytes and a RIFF size of 36 +
// 4000 = 4036.
void writeWavHeader (const juce::File& file, int sampleRate, int numChannels, juce::int64 claimedFrames)
{
    const int bytesPerFrame = numChannels * 2;
    const auto dataBytes = static_cast<juce::uint32> (claimedFrames * bytesPerFrame);
    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted to start the
    // header at byte 0.
    file.deleteFile();
    juce::FileOutputStream out (file);
    out.write ("RIFF", 4);
    // The 36 covers everything after this field up to the samples: "WAVE" (4), the fmt chunk
    // header (8) and body (16), and the data chunk header (8).
    out.writeInt (static_cast<int> (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort (static_cast<short> (numChannels));
    out.writeInt (sampleRate);
    out.writeInt (sampleRate * bytesPerFrame);
    out.writeShort (static_cast<short> (bytesPerFrame));
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt (static_cast<int> (dataBytes));
}

} // namespace brevalon::test
