#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>
#include <vector>

namespace brevalon
{

// Hands links and files to the system's default handlers (browser, mail program, document
// viewer), so that what would be opened can be tested without opening anything.
class Launcher
{
public:
    // Told on the message thread whether a handler could be started: false when none could.
    // It may come before the call that asked returns, or only once the handler has finished.
    using Outcome = std::function<void (bool started)>;

    virtual ~Launcher() = default;
    virtual void openUrl (const juce::URL& url, Outcome outcome = {}) = 0;
    virtual void openFile (const juce::File& file, Outcome outcome = {}) = 0;
};

// The system's handlers: xdg-open on Linux, the shell on Windows. On Linux each xdg-open is a
// child process that this launcher waits for without blocking (a 100 ms timer runs while any is
// left), so none lingers as a zombie; its exit status is the outcome. Message thread only.
class SystemLauncher final : public Launcher, private juce::Timer
{
public:
    ~SystemLauncher() override;

    void openUrl (const juce::URL& url, Outcome outcome = {}) override;
    void openFile (const juce::File& file, Outcome outcome = {}) override;

    // Starts `program` with `arguments` (found on the PATH) as a child to be waited for; false,
    // with `outcome` told so, when it could not be started.
    bool startChild (const juce::String& program, const juce::StringArray& arguments, Outcome outcome);
    int getRunningChildCount() const noexcept { return (int)children.size(); }

private:
    struct Child
    {
        int pid;
        Outcome outcome;
    };

    void open (const juce::String& target, Outcome outcome);
    void timerCallback() override;

    std::vector<Child> children;
};

} // namespace brevalon
