/*
 * Tests of the plug-in editor, driven through an EditorBench that owns a processor, its editor, a
 * driver that clicks, drags and presses keys in a window, a clipboard, and tick(), which tests
 * call after each change before reading what the editor shows. The editor keeps its toolbar
 * buttons private, so tests find them by position with buttonAt and find the preset box by type
 * with findChild. Parameters are read back through the processor's ParamManager, and host-side
 * effects are watched with a HostEventRecorder added as a processor listener. The tests cover
 * layout, toolbar state, preset menus, clipboard keys, automation, gestures, the response curve,
 * dimming, overlays, idle repainting, scaling, desktop pop-ups and the curve without audio.
 */
#include "overlays/DynamicHelpOverlay.h"
#include "state/ParamManager.h"
#include "state/StateCode.h"
#include "tests/gui/EditorBench.h"
#include "tests/gui/OverlayTestBench.h"
#include "tests/gui/Screenshot.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{
using test::ComponentDriver;
using test::EditorBench;
using test::HostEventRecorder;
using Product = QuillfenTemplateAudioProcessor;

// Looks only at direct children, in child order, and returns the first one the predicate accepts,
// or nullptr if none does.
juce::Component* findChild (juce::Component& parent, const std::function<bool (juce::Component&)>& matches)
{
    // Not recursive: a control nested inside another child is never found.
    for (auto* child : parent.getChildren())
        if (matches (*child))
            return child;
    return nullptr;
}

// The toolbar buttons by their tooltip or their place: the editor keeps them private, a user
// finds them by looking.
juce::Button* buttonAt (juce::Component& editor, juce::Point<int> position)
{
    // Only visible buttons count. The A and B switches share one place, so after switching to B
    // the hidden A switch is skipped and the B switch is returned.
    for (auto* child : editor.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isVisible() && button->getBounds().contains (position))
            return button;
    return nullptr;
}

Parameter& parameter (EditorBench& bench, int index)
{
    // The index must name an existing parameter, because the returned pointer is dereferenced
    // without a check.
    return *bench.processor->getParamManager().getParameterAt (index);
}

// Each probe lies inside its button's expected bounds. Previous and next share x 210 and split the
// height: y 6 falls in previous (3 to 14), and y 20 falls in next (14 to 25).
const juce::Point<int> undoPosition (10, 10), redoPosition (35, 10), previousPosition (210, 6), nextPosition (210, 20),
    abPosition (250, 10), copyPosition (290, 10), helpPosition (335, 10), settingsPosition (360, 10), infoPosition (385, 10);

//==============================================================================
TEST (Editor, ControlsSitWhereTheLayoutPutsThem)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    // The base layout is 406 × 242. Zooming and scaling change the window, not these local bounds.
    EXPECT_EQ (editor.getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 406, 242));

    struct Expected
    {
        juce::Point<int> probe;
        juce::Rectangle<int> bounds;
    };
    // The last entry has no named probe: (372, 217) falls inside (352, 191, 54, 40), the
    // bottom-right button that the bypass clicks below (375, 207) also land in.
    const Expected toolbar[] = {
        { undoPosition, { 3, 3, 24, 22 } },      { redoPosition, { 28, 3, 24, 22 } },     { previousPosition, { 203, 3, 24, 11 } },
        { nextPosition, { 203, 14, 24, 11 } },   { abPosition, { 241, 3, 36, 22 } },     { copyPosition, { 278, 3, 36, 22 } },
        { helpPosition, { 329, 3, 24, 22 } },    { settingsPosition, { 354, 3, 24, 22 } }, { infoPosition, { 379, 3, 24, 22 } },
        { { 372, 217 }, { 352, 191, 54, 40 } },
    };
    for (const auto& control : toolbar)
    {
        auto* button = buttonAt (editor, control.probe);
        // An ASSERT inside the loop ends the test at the first missing button, because the next
        // line would dereference it.
        ASSERT_NE (button, nullptr) << control.probe.toString();
        EXPECT_EQ (button->getBounds(), control.bounds) << control.probe.toString();
    }

    auto* presetBox = findChild (editor, [] (juce::Component& c) { return dynamic_cast<PresetComboBox*> (&c) != nullptr; });
    ASSERT_NE (presetBox, nullptr);
    EXPECT_EQ (presetBox->getBounds(), juce::Rectangle<int> (66, 3, 136, 22));
    EXPECT_EQ (editor.getFrequencySlider().getBounds(), juce::Rectangle<int> (125, 207, 62, 24));
    EXPECT_EQ (editor.getSlopeSlider().getBounds(), juce::Rectangle<int> (190, 207, 62, 24));
    EXPECT_EQ (editor.getAmountSlider().getBounds(), juce::Rectangle<int> (255, 207, 62, 24));
    EXPECT_EQ (editor.getDisplay().getBounds(), juce::Rectangle<int> (16, 38, 366, 142));

    // Every control lies inside the window; the bypass button has its image's size.
    for (auto* child : editor.getChildren())
        EXPECT_TRUE (editor.getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
    // The bypass button is sized exactly to its normal image, so its hit area and its drawing
    // coincide.
    EXPECT_EQ (editor.getBypassButton().getNormalImage().getBounds(), editor.getBypassButton().getLocalBounds());
}

TEST (Editor, AbSwitchAndCopyFollowTheStates)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    // The buttons' enabled states and tooltips are refreshed on a tick, so one runs before they
    // are read.
    bench.tick();
    auto* abSwitch = buttonAt (editor, abPosition);
    auto* copy = buttonAt (editor, copyPosition);
    ASSERT_NE (abSwitch, nullptr);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (abSwitch->getTooltip(), "State A");
    EXPECT_EQ (copy->getTooltip(), "Copy A to B");
    // The switch is disabled while the two states are linked, but copying is still allowed.
    EXPECT_FALSE (abSwitch->isEnabled()) << "A and B are linked in a fresh instance";
    EXPECT_TRUE (copy->isEnabled());

    // Copying makes B equal to A. The switch becomes usable, and copy is disabled because it would
    // change nothing.
    bench.driver->click (copyPosition);
    bench.tick();
    EXPECT_TRUE (abSwitch->isEnabled());
    EXPECT_FALSE (copy->isEnabled()) << "B equals A right after the copy";

    // Switching to B hides the A button and shows a B button in the same place, which is why both
    // are found through buttonAt again.
    bench.driver->click (abPosition);
    bench.tick();
    EXPECT_TRUE (bench.processor->getStateEngine().isBActive());
    EXPECT_FALSE (abSwitch->isVisible());
    auto* bSwitch = buttonAt (editor, abPosition);
    ASSERT_NE (bSwitch, nullptr);
    EXPECT_EQ (bSwitch->getTooltip(), "State B");
    EXPECT_EQ (buttonAt (editor, copyPosition)->getTooltip(), "Copy B to A");

    // An edit made while B is active makes B differ from A, so copying becomes useful again.
    bench.processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    bench.tick();
    EXPECT_TRUE (buttonAt (editor, copyPosition)->isEnabled()) << "a changed value makes the states differ";
}

TEST (Editor, UndoAndRedoShowWhatTheyWouldDo)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    bench.tick();
    auto* undo = buttonAt (editor, undoPosition);
    auto* redo = buttonAt (editor, redoPosition);
    // With no history, both buttons are disabled and the undo tooltip is empty.
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_FALSE (redo->isEnabled());
    EXPECT_EQ (undo->getTooltip(), "");

    // The default program's slope is 75 %.
    const float before = parameter (bench, Product::slopeParam).getNormalised();
    // An edit from the editor records an undo step whose tooltip names the value it would restore:
    // the slope goes from 75 % to 25 %, so undo offers 75.0 %.
    bench.processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    bench.tick();
    EXPECT_TRUE (undo->isEnabled());
    EXPECT_EQ (undo->getTooltip(), "Change \"Slope\" parameter value back to 75.0 %");
    EXPECT_EQ (redo->getTooltip(), "");

    // After undo the value is back, undo has nothing left, and redo offers the 25.0 % that was
    // undone.
    bench.driver->click (undoPosition);
    bench.tick();
    EXPECT_FLOAT_EQ (parameter (bench, Product::slopeParam).getNormalised(), before);
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_TRUE (redo->isEnabled());
    EXPECT_EQ (undo->getTooltip(), "");
    EXPECT_EQ (redo->getTooltip(), "Change \"Slope\" parameter value back to 25.0 %");
}

TEST (Editor, PreviousAndNextStopAtTheEndsOfTheProgramList)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    auto& engine = bench.processor->getStateEngine();
    bench.tick();
    auto* previous = buttonAt (editor, previousPosition);
    auto* next = buttonAt (editor, nextPosition);
    EXPECT_FALSE (previous->isEnabled()) << "the first factory program";
    EXPECT_TRUE (next->isEnabled());

    // Four clicks from program 0 reach index 4, the fifth and last factory program. One tick after
    // all the clicks is enough to refresh both buttons.
    for (int i = 0; i < 4; ++i)
        bench.driver->click (nextPosition);
    bench.tick();
    EXPECT_EQ (engine.getCurrentProgram(), 4);
    EXPECT_TRUE (previous->isEnabled());
    EXPECT_FALSE (next->isEnabled()) << "no user preset follows the last factory program";

    auto* presetBox = dynamic_cast<juce::ComboBox*> (findChild (editor, [] (juce::Component& c) { return dynamic_cast<PresetComboBox*> (&c) != nullptr; }));
    // The combo box IDs are the program index plus one, so index 4 shows as ID 5, "Hard".
    EXPECT_EQ (presetBox->getSelectedId(), 5);
    EXPECT_EQ (presetBox->getText(), "Hard");
}

TEST (Editor, PresetListShowsFactoryProgramsThenGreyedEmptyUserSlots)
{
    EditorBench bench;
    auto* presetBox = dynamic_cast<juce::ComboBox*> (findChild (*bench.editor, [] (juce::Component& c) { return dynamic_cast<PresetComboBox*> (&c) != nullptr; }));
    ASSERT_NE (presetBox, nullptr);

    juce::StringArray items;
    // Walks the list's root menu. Separators are written as "---" and disabled items are marked
    // "(greyed)", so the expected string shows the five factory programs, a separator, then five
    // empty user slots.
    juce::PopupMenu::MenuItemIterator iterator (*presetBox->getRootMenu());
    while (iterator.next())
    {
        const auto& item = iterator.getItem();
        items.add (item.isSeparator ? juce::String ("---") : item.text + (item.isEnabled ? "" : " (greyed)"));
    }
    EXPECT_EQ (items.joinIntoString ("|"), "Default|Light|Intermediate|Steep and reduced|Hard|---|USER001 (greyed)|USER002 (greyed)|"
                                           "USER003 (greyed)|USER004 (greyed)|USER005 (greyed)");
    EXPECT_EQ (presetBox->getText(), "Default");
}

TEST (Editor, PresetMenuItemsFollowTheSelectedProgram)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    auto* presetBox = dynamic_cast<PresetComboBox*> (findChild (*bench.editor, [] (juce::Component& c) { return dynamic_cast<PresetComboBox*> (&c) != nullptr; }));
    ASSERT_NE (presetBox, nullptr);

    // Ticks first so the context menu reflects the current state, then writes each item's ID with
    // a trailing "-" when it is disabled. No item is ever expected to be ticked.
    auto describe = [&] {
        bench.tick();
        juce::StringArray items;
        const auto menu = presetBox->createContextMenu();
        juce::PopupMenu::MenuItemIterator iterator (menu);
        while (iterator.next())
        {
            const auto& item = iterator.getItem();
            EXPECT_FALSE (item.isTicked);
            items.add (item.isSeparator ? juce::String ("---") : juce::String (item.itemID) + (item.isEnabled ? "" : "-"));
        }
        return items.joinIntoString (" ");
    };

    // Items 1, 3 and 4 change with the program: 1 is enabled only once a factory program has been
    // changed, 3 becomes enabled for an empty user slot, and 3 and 4 are both enabled for a user
    // preset.
    EXPECT_EQ (describe(), "1- --- 2 3- 4- --- 5 6 7") << "a factory program, unchanged";
    bench.processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    EXPECT_EQ (describe(), "1 --- 2 3- 4- --- 5 6 7") << "a changed factory program can be reset";

    // Index 5 is the first slot after the five factory programs, the first user slot.
    engine.selectProgram (5);
    EXPECT_EQ (describe(), "1- --- 2 3 4- --- 5 6 7") << "an empty user slot";
    // Saving returns the slot it used, here the first free one, index 5.
    ASSERT_EQ (engine.saveAsNewUserPreset (engine.firstFreeSlot(), "Mine"), 5);
    // Only the tail is compared, so item 1's state for a saved preset is left unchecked.
    EXPECT_TRUE (describe().endsWith ("--- 2 3 4 --- 5 6 7")) << "a user preset in use";
}

TEST (Editor, RightClicksOpenMenusNeverTheList)
{
    EditorBench bench;
    auto* presetBox = dynamic_cast<juce::ComboBox*> (findChild (*bench.editor, [] (juce::Component& c) { return dynamic_cast<PresetComboBox*> (&c) != nullptr; }));
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    // (100, 12) lies inside the preset box (66..202, 3..25). A right click there must open the
    // context menu and not the box's own list.
    bench.driver->click ({ 100, 12 }, right);
    ComponentDriver::deliverPendingMessages();
    EXPECT_FALSE (presetBox->isPopupActive());
    // dismissAllActiveMenus returns true only if a menu was open, so it serves as the check that
    // the menu appeared.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the preset context menu is open";
    ComponentDriver::deliverPendingMessages();

    // The background (outside every control): the state menu on a right click, nothing on a left one.
    bench.driver->click ({ 60, 120 + 100 }, {});
    ComponentDriver::deliverPendingMessages();
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    // (5, 235) is also background, and the right click there opens the state menu.
    bench.driver->click ({ 5, 235 }, right);
    ComponentDriver::deliverPendingMessages();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ComponentDriver::deliverPendingMessages();

    juce::StringArray items;
    // createStateMenu is static, so the menu's items and IDs are checked without opening it.
    const auto menu = QuillfenEditor::createStateMenu();
    juce::PopupMenu::MenuItemIterator iterator (menu);
    while (iterator.next())
        items.add (juce::String (iterator.getItem().itemID) + " " + iterator.getItem().text);
    EXPECT_EQ (items.joinIntoString ("|"), "5 Copy State (Ctrl+C)|6 Paste State (Ctrl+V)|7 Share State...");
}

TEST (Editor, CopyAndPasteKeysUseTheClipboard)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    // In a host the editor is the window's top component and receives the keys nobody else takes.
    bench.editor->setWantsKeyboardFocus (true);
    bench.editor->grabKeyboardFocus();
    bench.processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    // Ctrl+C places the same text that StateCode::make produces on the clipboard, after the slope
    // was set to 0.25.
    bench.driver->pressKey (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0));
    const auto code = bench.clipboard->getText();
    EXPECT_EQ (code, StateCode::make (engine));
    EXPECT_TRUE (code.contains ("Brevalon"));

    // Plain text changes nothing: no value, no undo step.
    bench.processor->setParameterFromEditor (Product::slopeParam, 0.5f);
    // Text that is not a state code must neither change the slope nor add an undo step, so the
    // undo description is captured to compare afterwards.
    const auto undoBefore = engine.getUndoDescription();
    bench.clipboard->copyText ("slope 25 %");
    bench.driver->pressKey (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_FLOAT_EQ (parameter (bench, Product::slopeParam).getNormalised(), 0.5f);
    EXPECT_EQ (engine.getUndoDescription(), undoBefore);

    // The copied state comes back as one undoable step.
    bench.clipboard->copyText (code);
    // Pasting the copied code restores 0.25, and a single undo returns to 0.5, which shows the
    // paste is one step.
    bench.driver->pressKey (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_FLOAT_EQ (parameter (bench, Product::slopeParam).getNormalised(), 0.25f);
    engine.undo();
    EXPECT_FLOAT_EQ (parameter (bench, Product::slopeParam).getNormalised(), 0.5f);
}

TEST (Editor, HostAutomationMovesSliderAndDisplayWithinOneTickWithoutWritingBack)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    auto& engine = bench.processor->getStateEngine();
    bench.tick();
    HostEventRecorder host;
    // The recorder is attached only after the first tick, so only events caused by this test are
    // recorded.
    bench.processor->addListener (&host);

    // This plays the host's part. Its own notification is cleared next, so any event left after
    // the tick would have come from the editor.
    bench.processor->getParameters()[Product::freqParam]->setValueNotifyingHost (0.8f);
    host.events.clear();
    bench.tick();
    // After one tick the slider and the display's x value both equal the parameter's normalised
    // value, about 0.8.
    EXPECT_FLOAT_EQ ((float)editor.getFrequencySlider().getValue(), parameter (bench, Product::freqParam).getNormalised());
    EXPECT_NEAR (editor.getFrequencySlider().getValue(), 0.8, 0.001);
    EXPECT_FLOAT_EQ (editor.getDisplay().getXValue(), parameter (bench, Product::freqParam).getNormalised());
    EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (", ");
    // With no host events and no undo step, the editor has mirrored the value without sending it
    // back as an edit.
    EXPECT_FALSE (engine.canUndo()) << "the editor did not write the value back";
    bench.processor->removeListener (&host);
}

TEST (Editor, DraggingTheDisplayWritesFrequencyAndSlopeInsideGestures)
{
    EditorBench bench;
    bench.tick();
    HostEventRecorder host;
    bench.processor->addListener (&host);
    const auto frequencyBefore = parameter (bench, Product::freqParam).getNormalised();
    const auto slopeBefore = parameter (bench, Product::slopeParam).getNormalised();

    // Starting at (150, 100) inside the display, the drag moves by (20, 0) and then (40, 20).
    // Moving right raises the frequency and moving down lowers the slope.
    bench.driver->drag ({ 150, 100 }, { { 20, 0 }, { 40, 20 } });
    EXPECT_GT (parameter (bench, Product::freqParam).getNormalised(), frequencyBefore);
    EXPECT_LT (parameter (bench, Product::slopeParam).getNormalised(), slopeBefore);

    // Both gestures must open before any value event and close after the last one, with only value
    // events in between. The eight events are two begins, two ends, and at least four values.
    ASSERT_GE (host.events.size(), 8);
    EXPECT_EQ (host.events[0], "begin 0");
    EXPECT_EQ (host.events[1], "begin 1");
    EXPECT_EQ (host.events[host.events.size() - 2], "end 0");
    EXPECT_EQ (host.events[host.events.size() - 1], "end 1");
    for (int i = 2; i < host.events.size() - 2; ++i)
        EXPECT_TRUE (host.events[i] == "value 0" || host.events[i] == "value 1") << host.events[i];
    EXPECT_TRUE (host.events.contains ("value 0"));
    EXPECT_TRUE (host.events.contains ("value 1"));
    bench.processor->removeListener (&host);
}

TEST (Editor, ResponseCurveAt96kHz)
{
    // The bench runs at 96 kHz, and one audio block is processed before the tick so that a filter
    // design exists.
    EditorBench bench (96000.0);
    bench.processBlock();
    bench.tick();
    const auto& curve = bench.editor->getResponseCurve();
    // The curve is full, starts at 10 kHz, and stays below the 48 kHz Nyquist frequency. It reads
    // about 0 dB at its low end and below −60 dB at its high end.
    ASSERT_EQ (curve.getCount(), ResponseCurve::maxPoints);
    EXPECT_DOUBLE_EQ (curve.getFrequencies()[0], 10000.0);
    EXPECT_LT (curve.getFrequencies()[curve.getCount() - 1], 48000.0);
    EXPECT_NEAR (curve.getLevels()[0], 0.0, 0.1) << "the pass band";
    EXPECT_LT (curve.getLevels()[curve.getCount() - 1], -60.0) << "the stop band";
    EXPECT_EQ (bench.editor->getDisplay().getSampleRate(), 96000.0);
}

TEST (Editor, ControlsDimWhenBypassedOrOutsideTheSupportedRates)
{
    {
        EditorBench bench (96000.0);
        auto& editor = *bench.editor;
        bench.processBlock();
        bench.tick();
        test::renderComponent (editor); // the bypass button finds its opaque pixels once drawn
        EXPECT_FLOAT_EQ (editor.getFrequencySlider().getAlpha(), 1.0f);
        EXPECT_FLOAT_EQ (editor.getDisplay().getAlpha(), 1.0f);

        // (375, 207) lies inside the bypass button. The parameter changes at once, but the dimming
        // only appears after the tick.
        bench.driver->click ({ 375, 207 });
        EXPECT_TRUE (parameter (bench, Product::bypassParam).getBoolValue());
        bench.tick();
        // Bypass dims the three sliders and the display to dimmedAlpha, while the bypass button
        // itself stays fully opaque so it can be turned off.
        for (auto* slider : { &editor.getFrequencySlider(), &editor.getSlopeSlider(), &editor.getAmountSlider() })
            EXPECT_NEAR (slider->getAlpha(), QuillfenTemplateAudioProcessorEditor::dimmedAlpha, 0.01f);
        EXPECT_NEAR (editor.getDisplay().getAlpha(), QuillfenTemplateAudioProcessorEditor::dimmedAlpha, 0.01f);
        EXPECT_FLOAT_EQ (editor.getBypassButton().getAlpha(), 1.0f);
        test::saveScreenshot (editor, "editor-bypassed");

        // A second click clears bypass, and the tick restores full opacity.
        bench.driver->click ({ 375, 207 });
        bench.tick();
        EXPECT_FALSE (parameter (bench, Product::bypassParam).getBoolValue());
        EXPECT_FLOAT_EQ (editor.getFrequencySlider().getAlpha(), 1.0f);
        EXPECT_FLOAT_EQ (editor.getDisplay().getAlpha(), 1.0f);
    }
    {
        // At 44.1 kHz no filter is designed: the three sliders and the bypass button dim, the
        // display stays opaque, and the curve has no points.
        EditorBench bench (44100.0);
        auto& editor = *bench.editor;
        bench.processBlock();
        bench.tick();
        for (auto* component : std::initializer_list<juce::Component*>{ &editor.getFrequencySlider(), &editor.getSlopeSlider(),
                                                                        &editor.getAmountSlider(), &editor.getBypassButton() })
            EXPECT_NEAR (component->getAlpha(), QuillfenTemplateAudioProcessorEditor::dimmedAlpha, 0.01f);
        EXPECT_FLOAT_EQ (editor.getDisplay().getAlpha(), 1.0f);
        EXPECT_EQ (editor.getResponseCurve().getCount(), 0) << "no filter design at 44.1 kHz";
        test::saveScreenshot (editor, "editor-44k");
    }
}

TEST (Editor, HelpModeShowsItsBubbleBelowTheHelpButtonAndClosesOnRelease)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    // Clicking the help button opens the help overlay over the whole editor, with eleven areas
    // that respond to hovering.
    bench.driver->click (helpPosition);
    auto* help = dynamic_cast<DynamicHelpOverlay*> (editor.getCurrentOverlay());
    ASSERT_NE (help, nullptr);
    EXPECT_EQ (help->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (help->getHelpButtonArea().contains (helpPosition));
    EXPECT_EQ (help->getAreas().size(), 11u);

    bench.driver->moveTo (helpPosition);
    // The loop runs from 0 to ticksBeforeBubble inclusive, one more call than the threshold (with
    // a threshold of 3, that is 4 calls). The timer is driven by hand instead of waiting for it.
    for (int i = 0; i <= DynamicHelpOverlay::ticksBeforeBubble; ++i)
        help->timerCallback();
    ASSERT_TRUE (help->isShowingBubble());
    EXPECT_EQ (help->getHeadline(), "Dynamic help mode");
    // The help button ends at y 25 (3 + 22), so the bubble must start at or below that edge.
    EXPECT_GE (help->getBubble().bounds.getY(), 25) << "below the help button";
    test::saveAtBothScales (editor, "editor-help-bubble");

    // A click elsewhere closes help mode. The overlay is removed once the pending messages are
    // delivered.
    bench.driver->click ({ 200, 120 });
    ComponentDriver::deliverPendingMessages();
    EXPECT_EQ (editor.getCurrentOverlay(), nullptr);
}

TEST (Editor, OverlaysReplaceEachOther)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    bench.driver->click (helpPosition);
    // A SafePointer becomes null when its component is deleted, so the check below shows that
    // opening a second overlay deleted the first.
    juce::Component::SafePointer<juce::Component> first (editor.getCurrentOverlay());
    ASSERT_NE (first, nullptr);

    editor.openOverlay (std::make_unique<DynamicHelpOverlay>());
    EXPECT_EQ (first, nullptr) << "the first overlay was deleted";
    ASSERT_NE (editor.getCurrentOverlay(), nullptr);
    // The new overlay is the last, and so the topmost, child, and it is the only AbstractOverlay
    // among the children.
    EXPECT_EQ (editor.getChildren().getLast(), editor.getCurrentOverlay()) << "the overlay is the topmost child";
    int overlays = 0;
    for (auto* child : editor.getChildren())
        overlays += dynamic_cast<AbstractOverlay*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (overlays, 1);

    // A change message from anything but the open overlay is ignored.
    juce::ChangeBroadcaster stranger;
    // A change message from a broadcaster other than the open overlay is ignored, so the overlay
    // stays open until closeOverlay.
    editor.changeListenerCallback (&stranger);
    EXPECT_NE (editor.getCurrentOverlay(), nullptr);
    editor.closeOverlay();
    EXPECT_EQ (editor.getCurrentOverlay(), nullptr);
}

TEST (Editor, SliderSettingsReachEveryManagedSlider)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    auto& settings = bench.processor->getGlobalSettings();
    auto* mode = settings.getParameterAt (GlobalParamList::sliderMode);
    auto* sensitivity = settings.getParameterAt (GlobalParamList::mouseSensitivity);
    bench.tick();
    EXPECT_TRUE (editor.getFrequencySlider().getVelocityBasedMode());

    // Both global settings are set to the plain value 1. Slider mode 1 turns off velocity-based
    // dragging on all three sliders, and sensitivity 1 gives a drag sensitivity of 946.
    mode->setNormalised (mode->plainToNormalised (1));
    sensitivity->setNormalised (sensitivity->plainToNormalised (1));
    bench.tick();
    for (auto* slider : { &editor.getFrequencySlider(), &editor.getSlopeSlider(), &editor.getAmountSlider() })
    {
        EXPECT_FALSE (slider->getVelocityBasedMode());
        EXPECT_EQ (slider->getMouseDragSensitivity(), 946);
    }

    // Locking affects the sliders' text boxes only. Zoom then widens the editor to 508 through a
    // transform and returns it to 406 without one.
    editor.lockSliderTextBoxes();
    EXPECT_FALSE (editor.getAmountSlider().isTextBoxEditable());
    editor.setZoomed (true);
    EXPECT_EQ (editor.getWidth(), 508);
    EXPECT_TRUE (editor.isTransformed());
    editor.setZoomed (false);
    EXPECT_EQ (editor.getWidth(), 406);
    EXPECT_FALSE (editor.isTransformed());
}

// Idle at a supported rate, at a rate where the filter is inactive (dimmed controls), and
// bypassed there too: the window is not repainted while the editor's own timer runs.
class IdleEditor : public testing::TestWithParam<std::pair<double, bool>>
{
};

TEST_P (IdleEditor, RepaintsNothing)
{
    // Bypass is set before the first block so the processor starts in that state.
    const auto [sampleRate, bypassed] = GetParam();
    EditorBench bench (sampleRate);
    if (bypassed)
        bench.processor->setBypass (true);
    bench.processBlock();

    // A see-through component over the whole window is painted whenever any part of it is.
    struct PaintProbe : juce::Component
    {
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    } probe;
    auto& window = bench.driver->getWindow();
    probe.setInterceptsMouseClicks (false, false);
    probe.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (probe);

    // The first ticks draw everything.
    ComponentDriver::runMessageLoopFor (500);
    probe.paints = 0;
    ComponentDriver::runMessageLoopFor (1000);
    EXPECT_EQ (probe.paints, 0);

    // The probe does see a change.
    bench.processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    // A parameter change must show up as paints, which proves the probe would have seen an
    // unwanted repaint.
    ComponentDriver::runMessageLoopFor (500);
    EXPECT_GT (probe.paints, 0);
    window.removeChildComponent (&probe);
}

INSTANTIATE_TEST_SUITE_P (Editor, IdleEditor,
                          testing::Values (std::pair{ 96000.0, false }, std::pair{ 44100.0, false }, std::pair{ 44100.0, true }));

// Lit, the bypass button's amber frame is closed on every side: the image is drawn whole, inside
// the window.
TEST (Editor, TheLitBypassButtonIsDrawnWhole)
{
    EditorBench bench (96000.0);
    auto& editor = *bench.editor;
    bench.processBlock();
    // The click lands 8 px left of and 6 px below the bypass button's centre, inside the button.
    bench.driver->click (editor.getBypassButton().getBounds().getCentre() + juce::Point<int> (-8, 6));
    bench.tick();
    ASSERT_TRUE (parameter (bench, Product::bypassParam).getBoolValue());

    const auto image = test::renderComponent (editor);
    // Amber here means strong red, mid green and little blue, tested per pixel.
    const auto isAmber = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 120 && c.getGreen() < 210 && c.getBlue() < 110; };
    // The search is limited to the bypass button's bounds, and the amber area found must lie
    // inside the window.
    const auto lit = test::inkBounds (image, isAmber, editor.getBypassButton().getBounds());
    ASSERT_FALSE (lit.isEmpty());
    EXPECT_TRUE (editor.getLocalBounds().contains (lit)) << lit.toString();
    // The frame's bottom edge: as many amber pixels along it as along its top edge.
    const auto edge = [&] (int y) { return test::countPixels (image, isAmber, { lit.getX(), y, lit.getWidth(), 2 }); };
    EXPECT_GT (edge (lit.getY()), 10);
    EXPECT_GE (edge (lit.getBottom() - 2), edge (lit.getY()) - 2) << "the bottom edge is drawn";
    test::saveAtBothScales (editor, "editor-bypass-on");
}

// "Bypass" is recorded by undo like every parameter, so the undo help names no exception.
TEST (Editor, BypassIsUndoneAndTheUndoHelpSaysNothingElse)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    bench.tick();
    bench.driver->click (editor.getBypassButton().getBounds().getCentre() + juce::Point<int> (-8, 6));
    bench.tick();
    auto* undo = buttonAt (editor, undoPosition);
    ASSERT_NE (undo, nullptr);
    // Bypass is undoable, and its tooltip names the value it would restore, "Off".
    EXPECT_EQ (undo->getTooltip(), "Change \"Bypass\" parameter value back to Off");

    // The help text is read from a separate overlay instance, not one opened in the editor.
    const DynamicHelpOverlay help;
    const auto text = help.findHelp ("undoRedo").text;
    EXPECT_TRUE (text.startsWith ("The undo/redo buttons allow")) << text;
    EXPECT_FALSE (text.containsIgnoreCase ("not tracked")) << text;
    EXPECT_FALSE (text.containsIgnoreCase ("bypass")) << text;
}

TEST (Editor, Screenshot)
{
    EditorBench bench (96000.0);
    bench.processBlock();
    bench.tick();
    // The same 96 kHz state is saved both as a single screenshot and at both scales.
    const auto file = test::saveScreenshot (*bench.editor, "editor-96k");
    test::saveAtBothScales (*bench.editor, "editor-96k");
    EXPECT_TRUE (file.existsAsFile());
    const auto image = test::renderComponent (*bench.editor);
    EXPECT_EQ (image.getWidth(), 406);
    EXPECT_EQ (image.getHeight(), 242);
    // The last row is painted too: the window has no transparent edge.
    for (int x = 0; x < image.getWidth(); x += 50)
        EXPECT_EQ (image.getPixelAt (x, 241).getAlpha(), 255) << x;
}

} // namespace
} // namespace brevalon

namespace brevalon
{
namespace
{
// The scale a host or the system gives the editor (the VST3 content scale factor, an LV2 host's
// scale option, the desktop's scale) scales the fixed 406 × 242 layout as a whole: the window
// grows by the factor, every control keeps its place in the layout and lies inside the window,
// and the editor renders at the window's pixel size.
class EditorScale : public testing::TestWithParam<float>
{
};

TEST_P (EditorScale, ScalesTheWholeWindow)
{
    const float scale = GetParam();
    EditorBench bench (96000.0);
    bench.processBlock();
    bench.tick();
    auto& editor = *bench.editor;
    // The scale resizes the window through a transform. For 1.5 the window becomes 609 × 363 while
    // the layout stays at 406 × 242.
    editor.setScaleFactor (scale);

    const auto windowSize = editor.getBoundsInParent();
    EXPECT_EQ (windowSize.getWidth(), juce::roundToInt (406 * scale));
    EXPECT_EQ (windowSize.getHeight(), juce::roundToInt (242 * scale));
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (0, 0, 406, 242)) << "the layout stays at its base size";
    EXPECT_EQ (editor.getFrequencySlider().getBounds(), juce::Rectangle<int> (125, 207, 62, 24));
    // Each child's bounds are mapped through the editor's transform into window space, with 0.01
    // px of slack for float rounding. The bypass button is left out of this check.
    for (auto* child : editor.getChildren())
    {
        if (child == &editor.getBypassButton())
            continue;
        const auto inWindow = child->getBoundsInParent().toFloat().transformedBy (editor.getTransform());
        EXPECT_TRUE (windowSize.toFloat().expanded (0.01f).contains (inWindow)) << inWindow.toString();
    }

    // Screenshot names use whole percent, for example "editor-scale-150".
    const auto name = "editor-scale-" + juce::String (juce::roundToInt (scale * 100));
    // A snapshot taken at the scale factor has the window's pixel size, not the layout's.
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
    EXPECT_EQ (image.getWidth(), windowSize.getWidth());
    EXPECT_EQ (image.getHeight(), windowSize.getHeight());
    EXPECT_TRUE (test::saveImage (image, name).existsAsFile());
}

// Each case is named by its percentage, for example "Percent150", since float values cannot be
// used in test names.
INSTANTIATE_TEST_SUITE_P (Editor, EditorScale, testing::Values (1.0f, 1.5f, 2.0f),
                          [] (const testing::TestParamInfo<float>& scale) { return "Percent" + std::to_string (juce::roundToInt (scale.param * 100)); });

} // namespace
} // namespace brevalon

namespace brevalon
{
namespace
{
// Windows the editor opens on the desktop: the preset list, the two context menus and a tooltip,
// each rendered at 100 % and 200 % from the real window the editor opened.
juce::Component* newestDesktopWindow (const std::function<bool (juce::Component&)>& matches)
{
    // The desktop's components are searched from the highest index down, so the most recently
    // added visible match is returned.
    auto& desktop = juce::Desktop::getInstance();
    // The index starts at the count and is decremented before each test, so it visits count − 1
    // down to 0.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isVisible() && matches (*window))
            return window;
    return nullptr;
}

TEST (EditorWindows, MenusListAndTooltipScreenshots)
{
    EditorBench bench;
    auto& editor = *bench.editor;
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    auto* editorWindow = &bench.driver->getWindow();
    // A pop-up is any desktop window other than the editor's own window and the tooltip window.
    auto isPopup = [editorWindow] (juce::Component& window) {
        return &window != editorWindow && dynamic_cast<juce::TooltipWindow*> (&window) == nullptr;
    };

    // A click that opens a pop-up: it is saved, then dismissed.
    const struct
    {
        juce::Point<int> at;
        juce::ModifierKeys modifiers;
        const char* name;
    } popups[] = {
        { { 100, 12 }, {}, "editor-preset-list" },    // the preset list
        { { 100, 12 }, right, "editor-preset-menu" }, // the preset context menu
        { { 5, 235 }, right, "editor-state-menu" },   // the background's state menu
    };
    for (const auto& popup : popups)
    {
        SCOPED_TRACE (popup.name);
        // The click opens the pop-up. The message loop then runs for 200 ms so it appears on the
        // desktop before it is searched for.
        bench.driver->click (popup.at, popup.modifiers);
        ComponentDriver::runMessageLoopFor (200);
        auto* window = newestDesktopWindow (isPopup);
        ASSERT_NE (window, nullptr);
        test::saveAtBothScales (*window, popup.name);
        // Each pop-up is dismissed, with time left for it to close, so the next search cannot find
        // a stale window.
        juce::PopupMenu::dismissAllActiveMenus();
        ComponentDriver::runMessageLoopFor (100);
    }

    // A tooltip: the undo button's description after an edit, shown after the pointer rests.
    bench.processor->setParameterFromEditor (QuillfenTemplateAudioProcessor::slopeParam, 0.25f);
    bench.tick();
    // Both the system pointer and the driver are moved to (12, 12), inside the undo button, and
    // 1.5 s of rest lets the tooltip appear.
    juce::Desktop::setMousePosition (editor.localPointToGlobal (juce::Point<int> (12, 12)));
    bench.driver->moveTo ({ 12, 12 });
    ComponentDriver::runMessageLoopFor (1500);
    auto* tooltip = newestDesktopWindow ([] (juce::Component& window) { return dynamic_cast<juce::TooltipWindow*> (&window) != nullptr; });
    ASSERT_NE (tooltip, nullptr);
    EXPECT_GT (tooltip->getWidth(), 100);
    test::saveAtBothScales (*tooltip, "editor-tooltip");
}

} // namespace
} // namespace brevalon

namespace brevalon
{
namespace
{
// With the transport stopped (no audio blocks), the curve still follows a drag of the display:
// the editor's tick applies the pending changes itself.
TEST (EditorCurve, FollowsTheDisplayWithoutAudio)
{
    // No audio block is processed here, so any change to the curve can only come from the editor's
    // tick.
    EditorBench bench (96000.0);
    bench.tick();
    const auto& curve = bench.editor->getResponseCurve();
    ASSERT_EQ (curve.getCount(), ResponseCurve::maxPoints);
    // Point 120 is sampled before and after the drag.
    const double levelBefore = curve.getLevels()[120];

    // Dragging 60 px left inside the display lowers the corner frequency, so point 120 must drop
    // by more than 1 dB after the next tick.
    bench.driver->drag ({ 150, 100 }, { { -60, 0 } }); // a lower corner frequency
    bench.tick();
    EXPECT_LT (curve.getLevels()[120], levelBefore - 1.0) << "the curve moved with the corner";
}

} // namespace
} // namespace brevalon
