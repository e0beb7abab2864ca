#include "state/Launcher.h"
#include "tests/gui/RealInput.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace brevalon
{
namespace
{

// The children of this process that have ended but were never waited for ("defunct").
int zombieChildren()
{
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // "pid (name) state ppid ...": the name may hold spaces, so fields count from its end.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].getIntValue() == (int)getpid())
            ++count;
    }
    return count;
}

struct LaunchCase
{
    const char* program;
    bool started;
};

// Each child is waited for: its exit status is the outcome, and none is left defunct.
TEST (SystemLauncher, ReportsWhetherTheHandlerRanAndLeavesNoDefunctChild)
{
    const LaunchCase cases[] = { { "true", true }, { "false", false }, { "brevalon-no-such-program", false } };
    SystemLauncher launcher;
    for (const auto& c : cases)
    {
        int outcomes = 0;
        bool started = ! c.started;
        launcher.startChild (c.program, {},
                             [&] (bool result)
                             {
                                 ++outcomes;
                                 started = result;
                             });
        ASSERT_TRUE (test::realinput::runUntil ([&] { return outcomes > 0; })) << c.program;
        EXPECT_EQ (started, c.started) << c.program;
        EXPECT_EQ (outcomes, 1) << c.program;
    }
    EXPECT_EQ (launcher.getRunningChildCount(), 0);
    EXPECT_EQ (zombieChildren(), 0);
}

} // namespace
} // namespace brevalon
