/*
 * Drives a VirtualKeyboard wired to a length- and character-restricted BetterTextEditor through
 * simulated mouse clicks. It checks the typed text, the one-shot shift state and the case shown on
 * the letter keys. Each test builds a fresh KeyboardBench, so shift and focus begin in their
 * initial state. Clicks go to bench coordinates, which centreOf and keyCentre derive from a key's
 * bounds inside the keyboard. Further tests check that a key click hands focus back to the field
 * without selecting its text, pin every key's rectangle, and save a screenshot.
 */
#include "controls/BetterTextEditor.h"
#include "controls/VirtualKeyboard.h"
#include "tests/gui/ComponentDriver.h"
#include "tests/gui/Screenshot.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{
using test::ComponentDriver;

// A name field restricted as the user-preset dialogs restrict it, with the keyboard below.
struct KeyboardBench : public juce::Component
{
    KeyboardBench()
    {
        // The field takes at most 32 characters, drawn only from digits, letters, space and the
        // signs ( ) - + and comma. The last typing case relies on this limit to show that a key
        // pressed past it is dropped.
        field.setInputRestrictions (32, "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ()-+,");
        addAndMakeVisible (field);
        addAndMakeVisible (keyboard);
        // Somewhere else for the focus to be.
        setWantsKeyboardFocus (true);
        setSize (320, 120);
        field.setBounds (10, 5, 180, 20);
        // The layout test checks that every key of the keyboard fits inside 302 × 83 at its own
        // origin.
        keyboard.setBounds (10, 30, VirtualKeyboard::totalWidth, VirtualKeyboard::totalHeight);
    }

    // Key bounds are relative to the keyboard, so adding the keyboard's position gives the point
    // in bench coordinates that the driver clicks.
    juce::Point<int> centreOf (juce::Button& button) const { return keyboard.getPosition() + button.getBounds().getCentre(); }
    juce::Point<int> keyCentre (juce::juce_wchar c) const
    {
        auto* key = keyboard.findKey (c);
        EXPECT_NE (key, nullptr) << juce::String::charToString (c);
        // A character with no key records a failure but still returns the bench's origin, which
        // lies outside both field and keyboard, so the case runs on and reports its other
        // mismatches.
        return key != nullptr ? centreOf (*key) : juce::Point<int>();
    }

    // The field is declared before the keyboard, so it is constructed first and the keyboard
    // receives a pointer to a built editor; it is also destroyed after the keyboard.
    BetterTextEditor field{ "presetNameEditor" };
    VirtualKeyboard keyboard{ &field };
};

// One click on the keyboard: a character key, or one of the function keys.
enum : juce::juce_wchar
{
    // Function keys are coded as control characters 1 to 3, which the field's restrictions never
    // allow, so they cannot collide with a character key in a click list.
    shift = 1,
    space = 2,
    back = 3
};

struct TypingCase
{
    const char* description;
    const char* initialText;
    juce::Range<int> initialSelection; // caret at its end
    std::vector<juce::juce_wchar> clicks;
    const char* expectedText;
    // Expected toggle state of the shift button after the last click, and with it the case the
    // letter keys must show.
    bool shiftOnAfterwards;
};

TEST (VirtualKeyboard, TypesAtTheCaretWithAOneShotShift)
{
    // Exactly 32 characters, the field's limit. It is declared before the cases because they hold
    // raw pointers into its UTF-8 text.
    const juce::String thirtyTwo ("abcdefghijklmnopqrstuvwxyzABCDEF");
    // Traced example for { 'm', shift, 'y', 'x' }: shift starts on, so 'm' types M and turns it
    // off; the shift click turns it on again; 'y' types Y and turns it off; 'x' types x, giving
    // MYx. The back cases expect shift still on, because back does not touch it.
    const TypingCase cases[] = {
        { "shift starts on, one letter turns it off", "", {}, { 'a', 'a' }, "Aa", false },
        { "shift twice before a letter leaves it off", "", {}, { 'a', shift, shift, 'b' }, "Ab", false },
        { "shift once at the start gives lower case", "", {}, { shift, 'q' }, "q", false },
        { "shift after a letter gives one capital", "", {}, { 'm', shift, 'y', 'x' }, "MYx", false },
        { "digits and signs ignore case and still end shift", "", {}, { '7', ',', '(', 'k' }, "7,(k", false },
        { "space between letters", "", {}, { 'a', space, 'b' }, "A b", false },
        { "space leaves shift as it is", "", {}, { space, 'z' }, " Z", false },
        { "back deletes the character before the caret", "abc", { 2, 2 }, { back }, "ac", true },
        { "back at position 0 does nothing", "Name", { 0, 0 }, { back }, "Name", true },
        { "back with a selection deletes only the one before the caret", "abcdef", { 1, 4 }, { back }, "abcef", true },
        { "keys insert over a selection", "abcdef", { 1, 4 }, { 'x' }, "aXef", false },
        { "at the length limit the key is dropped, shift ends all the same",
          thirtyTwo.toRawUTF8(),
          { 32, 32 },
          { 'a' },
          thirtyTwo.toRawUTF8(),
          false },
    };
    for (const auto& c : cases)
    {
        // A fresh bench per case, so shift is back at its initial on state and no text carries
        // over.
        KeyboardBench bench;
        ComponentDriver driver (bench);
        bench.field.setText (c.initialText, false);
        bench.field.setHighlightedRegion (c.initialSelection);
        for (const auto click : c.clicks)
        {
            if (click == shift)
                driver.click (bench.centreOf (bench.keyboard.getShiftButton()));
            else if (click == space)
                driver.click (bench.centreOf (bench.keyboard.getSpaceButton()));
            else if (click == back)
                driver.click (bench.centreOf (bench.keyboard.getBackButton()));
            else
                driver.click (bench.keyCentre (click));
        }
        // Runs any messages the clicks posted, so asynchronous updates have landed before the
        // checks.
        ComponentDriver::deliverPendingMessages();

        EXPECT_EQ (bench.field.getText(), c.expectedText) << c.description;
        EXPECT_EQ (bench.keyboard.getShiftButton().getToggleState(), c.shiftOnAfterwards) << c.description;
        // The letter keys show the case that the next click types.
        const auto* letter = bench.keyboard.findKey ('g');
        ASSERT_NE (letter, nullptr);
        EXPECT_EQ (letter->getButtonText(), c.shiftOnAfterwards ? "G" : "g") << c.description;
        // Signs keep their label whatever the shift state.
        EXPECT_EQ (bench.keyboard.findKey ('+')->getButtonText(), "+");
    }
}

TEST (VirtualKeyboard, TheFieldHasTheFocusAfterEveryKeyWithoutItsTextSelected)
{
    KeyboardBench bench;
    ComponentDriver driver (bench);
    bench.field.setText ("Sound", false);

    // Covers a character key, each function key and a digit. centreOf dereferences each pointer,
    // so findKey must find both characters.
    for (auto* button : { bench.keyboard.findKey ('q'), &bench.keyboard.getShiftButton(), &bench.keyboard.getSpaceButton(),
                          &bench.keyboard.getBackButton(), bench.keyboard.findKey ('5') })
    {
        // Somewhere else first, so the key has to hand the focus back.
        bench.grabKeyboardFocus();
        ASSERT_FALSE (bench.field.hasKeyboardFocus (false));

        driver.click (bench.centreOf (*button));
        ComponentDriver::deliverPendingMessages();

        EXPECT_TRUE (bench.field.hasKeyboardFocus (false)) << button->getButtonText();
        EXPECT_TRUE (bench.field.getHighlightedRegion().isEmpty()) << button->getButtonText();
        // The clicked key must not keep the focus itself, so that real typing afterwards reaches
        // the field, as checked below.
        EXPECT_FALSE (button->hasKeyboardFocus (false));
    }

    // A real keyboard types on where the keys left off.
    const auto before = bench.field.getText();
    // The x landing after the existing text shows the caret was left at the end, not inside a
    // selection.
    driver.typeText ("x");
    EXPECT_EQ (bench.field.getText(), before + "x");
}

TEST (VirtualKeyboard, GivingTheFieldFocusNeverSelectsItsText)
{
    KeyboardBench bench;
    ComponentDriver driver (bench);
    bench.field.setText ("Warm Master", false);
    // The caret is placed before focusing, so the checks below can show that gaining focus neither
    // moves it nor selects around it.
    bench.field.setCaretPosition (4);

    bench.field.grabKeyboardFocus();
    ComponentDriver::deliverPendingMessages();
    EXPECT_TRUE (bench.field.hasKeyboardFocus (false));
    EXPECT_TRUE (bench.field.getHighlightedRegion().isEmpty());
    EXPECT_EQ (bench.field.getCaretPosition(), 4);
    EXPECT_FALSE (bench.field.isTextInputActive()) << "no input method or touch keyboard";

    // A click into the field places the caret instead of selecting.
    bench.grabKeyboardFocus();
    // The field's bounds are in bench coordinates; the offset 3, 10 is a point just inside its
    // left edge at half of its 20-pixel height.
    driver.click (bench.field.getBounds().getTopLeft() + juce::Point<int> (3, 10));
    EXPECT_TRUE (bench.field.hasKeyboardFocus (false));
    EXPECT_TRUE (bench.field.getHighlightedRegion().isEmpty());
}

TEST (VirtualKeyboard, LaysOutThreeRowsADigitBlockAndTheBottomRow)
{
    KeyboardBench bench;
    auto& keyboard = bench.keyboard;
    // Keys are 20 pixels square on a 21-pixel pitch. The q row starts at 0 with '+' eleventh at
    // 210, the a row is offset by 10 with '-' tenth at 199, and the z row starts at 21 with ')'
    // ninth at 189. The digit block's columns sit at 240, 261 and 282, with 0 spanning two columns
    // beside the comma in its bottom row.
    const std::pair<juce::juce_wchar, juce::Rectangle<int>> keys[] = {
        { 'q', { 0, 0, 20, 20 } },    { 'w', { 21, 0, 20, 20 } },   { '+', { 210, 0, 20, 20 } },  { 'a', { 10, 21, 20, 20 } },
        { '-', { 199, 21, 20, 20 } }, { 'z', { 21, 42, 20, 20 } },  { ')', { 189, 42, 20, 20 } }, { '7', { 240, 0, 20, 20 } },
        { '9', { 282, 0, 20, 20 } },  { '4', { 240, 21, 20, 20 } }, { '3', { 282, 42, 20, 20 } }, { '0', { 240, 63, 41, 20 } },
        { ',', { 282, 63, 20, 20 } },
    };
    for (const auto& [character, bounds] : keys)
    {
        auto* key = keyboard.findKey (character);
        ASSERT_NE (key, nullptr) << juce::String::charToString (character);
        EXPECT_EQ (key->getBounds(), bounds) << juce::String::charToString (character);
        EXPECT_TRUE (key->getTooltip().isEmpty());
        EXPECT_FALSE (key->getWantsKeyboardFocus());
    }
    // The bottom row sits at y 63. Shift (0 to 41) and back (189 to 230) are two keys wide, and
    // space fills 42 to 188 between them, keeping the 1-pixel gaps.
    EXPECT_EQ (keyboard.getShiftButton().getBounds(), juce::Rectangle<int> (0, 63, 41, 20));
    EXPECT_EQ (keyboard.getSpaceButton().getBounds(), juce::Rectangle<int> (42, 63, 146, 20));
    EXPECT_EQ (keyboard.getBackButton().getBounds(), juce::Rectangle<int> (189, 63, 41, 20));

    // Every key lies inside 302 × 83, and no two overlap.
    juce::Array<juce::Rectangle<int>> all;
    for (auto* child : keyboard.getChildren())
    {
        const auto bounds = child->getBounds();
        EXPECT_TRUE (juce::Rectangle<int> (302, 83).contains (bounds)) << bounds.toString();
        for (const auto& other : all)
            EXPECT_FALSE (other.intersects (bounds)) << bounds.toString() << " and " << other.toString();
        all.add (bounds);
    }
    // 11, 10 and 9 are the three letter rows with their signs, 11 is the digit block with the
    // comma, and 3 counts shift, space and back; every child counted here is a key.
    EXPECT_EQ (all.size(), 11 + 10 + 9 + 11 + 3);
}

TEST (VirtualKeyboard, Screenshot)
{
    KeyboardBench bench;
    bench.field.setText ("Warm Master", false);
    // Renders the bench with text in the field and writes it to an image file.
    const auto file = test::saveScreenshot (bench, "virtual_keyboard");
    EXPECT_TRUE (file.existsAsFile());
}

} // namespace
} // namespace brevalon
