#include "state/Launcher.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#    include <spawn.h>
#    include <sys/wait.h>

extern char** environ;
#endif

namespace brevalon
{

namespace
{
constexpr int childPollMilliseconds = 100;

void tell (const Launcher::Outcome& outcome, bool started)
{
    if (outcome)
        outcome (started);
}
} // namespace

SystemLauncher::~SystemLauncher()
{
    stopTimer();
    // Children that have ended by now are collected; one still running (a mail program the user
    // keeps open) outlives the instance.
    timerCallback();
}

void SystemLauncher::openUrl (const juce::URL& url, Outcome outcome)
{
#if JUCE_WINDOWS
    tell (outcome, url.launchInDefaultBrowser());
#else
    open (url.toString (true), std::move (outcome));
#endif
}

void SystemLauncher::openFile (const juce::File& file, Outcome outcome)
{
#if JUCE_WINDOWS
    tell (outcome, file.startAsProcess());
#else
    open (file.getFullPathName(), std::move (outcome));
#endif
}

void SystemLauncher::open (const juce::String& target, Outcome outcome)
{
    startChild ("xdg-open", { target }, std::move (outcome));
}

bool SystemLauncher::startChild (const juce::String& program, const juce::StringArray& arguments, Outcome outcome)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // Straight to the program, without a shell: nothing in the target is interpreted.
    std::vector<std::string> words{ program.toStdString() };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    if (posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    {
        tell (outcome, false);
        return false;
    }
    children.push_back ({ (int)pid, std::move (outcome) });
    if (! isTimerRunning())
        startTimer (childPollMilliseconds);
    return true;
#else
    juce::ignoreUnused (program, arguments);
    tell (outcome, false);
    return false;
#endif
}

void SystemLauncher::timerCallback()
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // Outcomes are told once the list is settled: one may open something again.
    std::vector<std::pair<Outcome, bool>> finished;
    for (auto it = children.begin(); it != children.end();)
    {
        int status = 0;
        const pid_t result = waitpid ((pid_t)it->pid, &status, WNOHANG);
        if (result == 0)
        {
            ++it;
            continue;
        }
        // Collected (or no longer ours to collect): a clean exit means the handler took it.
        const bool started = result == (pid_t)it->pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
        finished.emplace_back (std::move (it->outcome), started);
        it = children.erase (it);
    }
    if (children.empty())
        stopTimer();
    for (auto& [outcome, started] : finished)
        tell (outcome, started);
#endif
}

} // namespace brevalon
