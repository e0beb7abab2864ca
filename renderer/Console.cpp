/*
 * Implements the Console: info() and warning() are dropped in quiet mode while error() always
 * prints, and every line goes through printLine(), which holds the mutex and first ends any
 * progress line still open on stderr. Progress is drawn only if it was enabled at construction
 * (not quiet and stderr is a terminal). It is redrawn in place with a carriage return, and skipped
 * when neither the percentage nor the label has changed. finishProgress() closes the line and
 * resets that memory so the next job draws at once.
 */
#include "renderer/Console.h"

#include <cstdio>

#if JUCE_WINDOWS
#    include <io.h>
#else
#    include <unistd.h>
#endif

namespace brevalon::renderer
{

namespace
{

constexpr const char* programName = "brevalon-render";

bool stderrIsTerminal()
{
#if JUCE_WINDOWS
    return _isatty (_fileno (stderr)) != 0;
#else
    return isatty (STDERR_FILENO) != 0;
#endif
}

} // namespace

// Holding the lock across the newline and the write keeps a line from another thread from landing
// in the middle of a progress line.
void Console::printLine (std::FILE* stream, const juce::String& line) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    if (progressShown)
    {
        // The progress line always lives on stderr, so its newline goes there even when the
        // message itself is for stdout.
        std::fputc ('\n', stderr);
        progressShown = false;
    }
    std::fputs (line.toRawUTF8(), stream);
    std::fputc ('\n', stream);
    std::fflush (stream);
}

Console::Console (bool quietMode)
    : quiet (quietMode),
      progressEnabled (! quietMode && stderrIsTerminal())
{
}

void Console::info (const juce::String& line) const
{
    if (! quiet)
        printLine (stdout, line);
}

void Console::warning (const juce::String& line) const
{
    if (! quiet)
        printLine (stderr, juce::String (programName) + ": " + line);
}

void Console::error (const juce::String& line) const
{
    printLine (stderr, juce::String (programName) + ": " + line);
}

void Console::progress (const juce::String& label, double fraction, double speed)
{
    if (! progressEnabled)
        return;
    // The cast truncates and the result is clamped, so 0.999 shows as 99, 1.2 as 100 and a
    // negative fraction as 0.
    const int percent = juce::jlimit (0, 100, static_cast<int> (fraction * 100.0));
    const std::lock_guard<std::mutex> lock (mutex);
    // After finishProgress() sets lastPercent to -1, no real percentage matches it, so the first
    // update of the next job is always drawn.
    if (percent == lastPercent && label == lastLabel && progressShown)
        return;
    lastPercent = percent;
    lastLabel = label;
    progressShown = true;
    // Trailing spaces wipe what a longer earlier line left.
    std::fprintf (stderr, "\r%s %3d %%, %.0fx real time   ", label.toRawUTF8(), percent, speed);
    std::fflush (stderr);
}

void Console::finishProgress()
{
    const std::lock_guard<std::mutex> lock (mutex);
    if (progressShown)
        std::fputc ('\n', stderr);
    progressShown = false;
    lastPercent = -1;
    lastLabel.clear();
}

} // namespace brevalon::renderer
