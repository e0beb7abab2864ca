#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brevalon::test
{

// Real input through the X server of this program's display: xdotool sends XTest events, which
// reach the windows exactly as a mouse, wheel or keyboard would (X timestamps, the framework's
// own X event handling). Positions are in screen coordinates.
namespace realinput
{
// Whether xdotool can be run; tests that need it skip without it.
bool isAvailable();
// Runs xdotool with `arguments` and waits for it; true when it succeeded.
bool xdotool (const juce::StringArray& arguments);
// Moves the pointer to `position`; the server has it there when this returns.
bool movePointer (juce::Point<int> position);
// Runs the message loop (X events included) until `done` holds, for at most `limitMilliseconds`;
// true when it held.
bool runUntil (const std::function<bool()>& done, int limitMilliseconds = 5000);
// Runs the message loop until the X server and this program have handled everything sent so far.
void settle();

// Starts a window manager (openbox) on this display for the lifetime of the object, if one is
// installed; isRunning() tells.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();
    bool isRunning() const;

private:
    juce::ChildProcess process;
    bool started = false;
};
} // namespace realinput

} // namespace brevalon::test
