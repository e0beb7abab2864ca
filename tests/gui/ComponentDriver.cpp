/*
 * Drives a component held in a window of its own by feeding synthetic mouse, wheel and key events
 * straight to that window's peer, so the framework's own hit-testing, click counting and focus
 * routing run as they would for real input. Every mouse event goes through sendMouse, which
 * records the position, copies the held buttons and keyboard modifiers into the global current
 * modifiers, and stamps a time from a private clock that only moves forward. click, doubleClick
 * and drag first push that clock on by two seconds, so they never join an earlier click. After a
 * key press, and in the two static loop helpers, the system message queue is pumped so that posted
 * follow-up work is handled before the caller checks results.
 */
#include "ComponentDriver.h"

// The framework's own step of its message loop (juce_events): a console test program has no
// modal loops to wait with.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace brevalon::test
{

namespace
{
// Far enough apart that two clicks never count as a double-click.
constexpr int separateClickGap = 2000;
} // namespace

ComponentDriver::ComponentDriver (juce::Component& target, juce::Point<int> screenPosition)
    : component (&target),
      eventTime (juce::Time::currentTimeMillis())
{
    // The window takes the component's size at the given screen position, and the component sits
    // at the window's origin. Component coordinates therefore equal the window coordinates that
    // peer events use.
    window.setBounds (juce::Rectangle<int> (target.getWidth(), target.getHeight()).withPosition (screenPosition));
    target.setTopLeftPosition (0, 0);
    window.addAndMakeVisible (target);
    // addToDesktop creates the peer that peer() and every event depend on, so it must come before
    // any event is sent.
    window.addToDesktop (0);
    window.setVisible (true);
}

ComponentDriver::~ComponentDriver()
{
    // Clears the global modifiers so that a button or key still held when a test ends does not
    // leak into the next test.
    juce::ModifierKeys::currentModifiers = {};
    if (component != nullptr)
        window.removeChildComponent (component.getComponent());
    window.removeFromDesktop();
}

juce::ComponentPeer& ComponentDriver::peer()
{
    auto* windowPeer = window.getPeer();
    jassert (windowPeer != nullptr);
    return *windowPeer;
}

juce::int64 ComponentDriver::nextEventTime (int millisecondsLater)
{
    // The default step is 10 ms. For example, a press starting at 1000 stamps its move at 1010 and
    // its button-down at 1020, so the two presses of doubleClick stay only tens of milliseconds
    // apart.
    eventTime += millisecondsLater;
    return eventTime;
}

void ComponentDriver::sendMouse (juce::Point<int> position)
{
    lastPosition = position;
    // Code that reads ModifierKeys::currentModifiers while handling the event sees the same
    // buttons and keys as the event itself.
    juce::ModifierKeys::currentModifiers = keyboardModifiers.withFlags (buttons.getRawFlags());
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                             keyboardModifiers.withFlags (buttons.getRawFlags()), juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, nextEventTime());
}

void ComponentDriver::press (juce::Point<int> position, juce::ModifierKeys modifiers)
{
    keyboardModifiers = modifiers.withoutMouseButtons();
    // Only left or right is sent: any modifier set without the right button yields a left press.
    buttons = juce::ModifierKeys (modifiers.isRightButtonDown() ? juce::ModifierKeys::rightButtonModifier
                                                                : juce::ModifierKeys::leftButtonModifier);
    // The pointer arrives first, then the button goes down.
    const auto heldButtons = buttons;
    buttons = {};
    sendMouse (position);
    buttons = heldButtons;
    sendMouse (position);
}

void ComponentDriver::moveTo (juce::Point<int> position)
{
    sendMouse (position);
}

void ComponentDriver::release()
{
    // The button goes up at the last position. The keyboard modifiers given to press stay held
    // through every move of a drag and are dropped only here.
    buttons = {};
    sendMouse (lastPosition);
    keyboardModifiers = {};
    juce::ModifierKeys::currentModifiers = {};
}

void ComponentDriver::click (juce::Point<int> position, juce::ModifierKeys modifiers)
{
    nextEventTime (separateClickGap);
    press (position, modifiers);
    release();
}

void ComponentDriver::doubleClick (juce::Point<int> position)
{
    nextEventTime (separateClickGap);
    press (position);
    release();
    press (position);
    release();
}

void ComponentDriver::drag (juce::Point<int> from, const std::vector<juce::Point<int>>& offsets, juce::ModifierKeys modifiers)
{
    nextEventTime (separateClickGap);
    press (from, modifiers);
    for (auto offset : offsets)
        moveTo (from + offset);
    release();
}

namespace
{
juce::MouseWheelDetails wheelDetails (float deltaY, bool reversed)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}
} // namespace

void ComponentDriver::wheel (juce::Point<int> position, float deltaY, juce::ModifierKeys modifiers, bool reversed)
{
    // These modifiers apply to this wheel event only. The preceding move puts the pointer over the
    // position, so the wheel reaches the component under it.
    keyboardModifiers = modifiers.withoutMouseButtons();
    sendMouse (position);
    juce::ModifierKeys::currentModifiers = keyboardModifiers;
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), nextEventTime(),
                             wheelDetails (deltaY, reversed));
    keyboardModifiers = {};
    juce::ModifierKeys::currentModifiers = {};
}

void ComponentDriver::wheelNotchesAtOnce (juce::Point<int> position, int count, float notch)
{
    sendMouse (position);
    // Every notch shares one time stamp. With count 3 at time T, three events arrive at T and none
    // is dropped as a repeat.
    const auto time = nextEventTime();
    for (int i = 0; i < count; ++i)
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), time, wheelDetails (notch, false));
}

void ComponentDriver::pressKey (const juce::KeyPress& key)
{
    // The window passes the key to the component holding the keyboard focus, then its parents.
    peer().handleKeyPress (key);
    // The focused component may post work, such as a text editor's updates, which is delivered
    // before this returns.
    deliverPendingMessages();
}

void ComponentDriver::runMessageLoopFor (int milliseconds)
{
    // The loop handles one queued message at a time and sleeps 1 ms whenever the queue is empty,
    // so timers still fire within the span.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

void ComponentDriver::deliverPendingMessages()
{
    // Messages arrive in order: once this one is delivered, so is everything posted before it.
    bool delivered = false;
    // The marker goes to the back of the queue, and messages are dispatched until its own callback
    // has run.
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    while (! delivered)
        juce::dispatchNextMessageOnSystemQueue (false);
}

void ComponentDriver::typeText (const juce::String& text)
{
    // Each character becomes a key press with key code 0 and no modifiers, carrying only the text
    // character.
    for (auto character : text)
        pressKey (juce::KeyPress (0, juce::ModifierKeys(), character));
}

} // namespace brevalon::test
