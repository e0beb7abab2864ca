#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace brevalon::renderer
{

// The renderer's messages to the user: results on stdout, warnings, errors and progress on
// stderr. Quiet mode keeps only the errors. Progress is drawn only when stderr is a terminal.
// Every call may come from any thread; each line is printed whole, and a line printed while a
// progress line shows starts below it.
class Console
{
public:
    explicit Console (bool quiet);

    void info (const juce::String& line) const;    // stdout
    void warning (const juce::String& line) const; // stderr, prefixed with the program name
    void error (const juce::String& line) const;   // stderr, prefixed with the program name, never silenced

    // Progress of a long job as one updating line, the label, the percentage done and the speed
    // (seconds of audio per second), redrawn when the label or the percentage changes;
    // finishProgress() ends the line.
    bool showsProgress() const noexcept { return progressEnabled; }
    void progress (const juce::String& label, double fraction, double speed);
    void finishProgress();

private:
    void printLine (std::FILE* stream, const juce::String& line) const;

    bool quiet;
    bool progressEnabled;
    mutable std::mutex mutex;
    mutable bool progressShown = false; // a progress line waits for its end
    int lastPercent = -1;
    juce::String lastLabel;
};

} // namespace brevalon::renderer
