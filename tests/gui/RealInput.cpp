#include "RealInput.h"

#include "ComponentDriver.h"

namespace brevalon::test::realinput
{

namespace
{
constexpr int xdotoolLimitMilliseconds = 20000;
// xdotool's own round trip leaves the server done with everything sent before; what it sent is
// then in this program's queue within a few passes of the message loop.
constexpr int settlePasses = 20;

bool runToEnd (juce::ChildProcess& process, const juce::StringArray& command)
{
    return process.start (command, 0) && process.waitForProcessToFinish (xdotoolLimitMilliseconds) && process.getExitCode() == 0;
}
} // namespace

bool isAvailable()
{
    juce::ChildProcess probe;
    return runToEnd (probe, { "xdotool", "version" });
}

bool xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    juce::ChildProcess process;
    const bool succeeded = runToEnd (process, command);
    settle();
    return succeeded;
}

bool movePointer (juce::Point<int> position)
{
    // Without --sync, which waits for a movement that never comes when the pointer is there already.
    return xdotool ({ "mousemove", juce::String (position.x), juce::String (position.y) });
}

bool runUntil (const std::function<bool()>& done, int limitMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)limitMilliseconds;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        ComponentDriver::runMessageLoopFor (10);
    }
    return true;
}

void settle()
{
    // A second client's request after xdotool's: once the server answers it, it has sent this
    // program every event that xdotool caused.
    juce::ChildProcess sync;
    runToEnd (sync, { "xdotool", "getmouselocation" });
    for (int i = 0; i < settlePasses; ++i)
        ComponentDriver::runMessageLoopFor (5);
}

WindowManager::WindowManager()
{
    started = process.start (juce::StringArray ("openbox"), 0);
    if (started)
        ComponentDriver::runMessageLoopFor (1000);
}

WindowManager::~WindowManager()
{
    if (started)
        process.kill();
}

bool WindowManager::isRunning() const
{
    return started && process.isRunning();
}

} // namespace brevalon::test::realinput
