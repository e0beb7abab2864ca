/*
 * Drives the editor's menu actions and dialogs from end to end through an EditorBench, which holds
 * a processor, its editor, a driver for clicks and typing, a clipboard and a shared folder. Each
 * test reaches an action in one of three ways: by passing a menu code to
 * QuillfenEditor::contextMenuCallback, by clicking at editor coordinates, or by sending an overlay
 * action message straight to actionListenerCallback. It then checks the open overlay, the state
 * engine and the files in the shared folder. Confirm clicks take effect only once the pending
 * messages are delivered, and the preset box and sliders show a change only after bench.tick, so
 * the tests keep that order.
 */
#include "overlays/AddUserPresetOverlay.h"
#include "overlays/CannotCreatePresetOverlay.h"
#include "overlays/DeleteUserPresetOverlay.h"
#include "overlays/InfoOverlay.h"
#include "overlays/OverwriteUserPresetOverlay.h"
#include "overlays/SettingsOverlay.h"
#include "overlays/SharePresetOverlay.h"
#include "state/GlobalParamList.h"
#include "state/ParamManager.h"
#include "state/StateCode.h"
#include "tests/gui/EditorBench.h"
#include "tests/gui/Screenshot.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{
using test::ComponentDriver;
using test::EditorBench;
using Product = QuillfenTemplateAudioProcessor;

// The menus' codes, as the preset box and the background menu report them.
enum Code
{
    // Code 0 and unknown codes such as 99 do nothing, as the menu-code test checks.
    reset = 1,
    saveAsNew = 2,
    overwrite = 3,
    remove = 4,
    copy = 5,
    paste = 6,
    share = 7
};

// Yields null both when no overlay is open and when an overlay of another type is, so the
// ASSERT_NE after each call proves that this particular dialog opened.
template <typename Overlay>
Overlay* openOverlay (EditorBench& bench)
{
    return dynamic_cast<Overlay*> (bench.editor->getCurrentOverlay());
}

// Searches only the editor's direct children and takes the first PresetComboBox. Throwing when
// there is none makes gtest fail the test with this message rather than crash.
juce::ComboBox& presetBox (EditorBench& bench)
{
    for (auto* child : bench.editor->getChildren())
        if (auto* box = dynamic_cast<PresetComboBox*> (child))
            return *box;
    throw std::logic_error ("no preset box");
}

// The tests compare whole before-and-after strings of this file to prove that an action wrote
// nothing at all.
juce::String userPresetFile (EditorBench& bench)
{
    return bench.sharedFolder.get().getChildFile ("Brevalon.conf").loadFileAsString();
}

// Saves the current state as a user preset through the editor, as the dialog's confirm would.
void saveUserPreset (EditorBench& bench, const juce::String& name)
{
    // The ASSERT below can return only from this helper, not from the calling test, so callers
    // check the outcome themselves.
    QuillfenEditor::contextMenuCallback (saveAsNew, bench.editor.get());
    auto* add = openOverlay<AddUserPresetOverlay> (bench);
    ASSERT_NE (add, nullptr);
    // Typing reaches the name field only because that field takes the keyboard focus when the
    // dialog opens.
    bench.driver->typeText (name);
    add->getConfirmButton().triggerClick();
    // The confirm click posts its message; without this delivery the preset would not yet be saved
    // when the caller checks.
    ComponentDriver::deliverPendingMessages();
}

//==============================================================================
TEST (EditorActions, SettingsMessagesWriteTheSharedSettingsAndTheSlidersFollow)
{
    EditorBench bench;
    auto& settings = bench.processor->getGlobalSettings();
    const auto file = bench.sharedFolder.get().getChildFile ("global.conf");
    // This point in the top bar is where the settings button sits.
    bench.driver->click ({ 360, 10 });
    auto* overlay = openOverlay<SettingsOverlay> (bench);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getTitle(), "SETTINGS");

    // The toggle is set without notification and the message is sent by hand, so what is tested is
    // that the editor reads the control's state when the message arrives.
    overlay->getLinearButton().setToggleState (true, juce::dontSendNotification);
    bench.editor->actionListenerCallback (overlayActions::sliderModeChanged);
    EXPECT_EQ (settings.getParameterAt (GlobalParamList::sliderMode)->getIntValue(), 1);
    overlay->getSensitivitySlider().setValue (150.0, juce::dontSendNotification);
    bench.editor->actionListenerCallback (overlayActions::mouseSensitivityChanged);
    EXPECT_EQ (settings.getParameterAt (GlobalParamList::mouseSensitivity)->getIntValue(), 150);
    // Both settings are already in global.conf at this point, before any tick.
    EXPECT_TRUE (file.loadFileAsString().contains ("linear"));
    EXPECT_TRUE (file.loadFileAsString().contains ("150"));

    bench.tick();
    // Choosing linear mode turns the velocity-based drag off, and the drag distance comes from the
    // same conversion the slider class uses for a sensitivity of 150.
    EXPECT_FALSE (bench.editor->getFrequencySlider().getVelocityBasedMode()) << "the sliders follow on the next tick";
    EXPECT_EQ (bench.editor->getFrequencySlider().getMouseDragSensitivity(), BetterSlider::fullDragDistanceForSensitivity (150));
}

TEST (EditorActions, ClickingTheSettingsDialogChangesTheSettings)
{
    EditorBench bench;
    auto& settings = bench.processor->getGlobalSettings();
    bench.driver->click ({ 360, 10 });
    auto* overlay = openOverlay<SettingsOverlay> (bench);
    ASSERT_NE (overlay, nullptr);
    // In the default mode the sensitivity slider is disabled; choosing linear (mode 1) enables it.
    EXPECT_FALSE (overlay->getSensitivitySlider().isEnabled());

    const auto linear = overlay->getLinearButton().getBounds().getCentre();
    bench.driver->click (linear);
    ComponentDriver::deliverPendingMessages();
    EXPECT_EQ (settings.getParameterAt (GlobalParamList::sliderMode)->getIntValue(), 1);
    EXPECT_TRUE (overlay->getSensitivitySlider().isEnabled());
    test::saveAtBothScales (*bench.editor, "editor-settings");
}

TEST (EditorActions, AddingAUserPresetSavesSelectsAndEnablesIt)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    saveUserPreset (bench, "Bright Master");
    EXPECT_EQ (bench.editor->getCurrentOverlay(), nullptr) << "the dialog closed";
    // The new preset takes program 5. Preset box ids are program index plus one, so the box
    // selects id 6.
    EXPECT_EQ (engine.getCurrentProgram(), 5);
    EXPECT_TRUE (userPresetFile (bench).contains ("Bright Master"));

    bench.tick();
    auto& box = presetBox (bench);
    EXPECT_EQ (box.getSelectedId(), 6);
    EXPECT_EQ (box.getText(), "Bright Master");
    EXPECT_TRUE (box.isItemEnabled (6));
}

// A user-preset file that cannot be read is never written over; the menu says so instead of
// saving a preset that would exist in this instance only.
TEST (EditorActions, AnUnreadablePresetFileIsExplainedAndKept)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    const auto file = bench.sharedFolder.get().getChildFile ("Brevalon.conf");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // A truncated XML string, which cannot be parsed as a preset list.
    const juce::String damaged = "<Quillfen><presets><preset _No_=\"1000\" _Name_=\"Half";

    // Damaged while the naming dialog is open: confirming saves nothing.
    QuillfenEditor::contextMenuCallback (saveAsNew, bench.editor.get());
    auto* add = openOverlay<AddUserPresetOverlay> (bench);
    ASSERT_NE (add, nullptr);
    // The file is damaged after the dialog opened, so the file is checked again at confirm time
    // and not only when the menu is chosen.
    ASSERT_TRUE (file.replaceWithText (damaged));
    bench.driver->typeText ("Lost");
    add->getConfirmButton().triggerClick();
    ComponentDriver::deliverPendingMessages();
    // Nothing changed: the state stays on program 0 and slot 5 stays empty.
    EXPECT_EQ (engine.getCurrentProgram(), 0);
    EXPECT_FALSE (engine.isAvailable (5));

    // Both save-as-new and overwrite open the same explanation while the file stays unreadable.
    for (const auto code : { saveAsNew, overwrite })
    {
        SCOPED_TRACE (code);
        QuillfenEditor::contextMenuCallback (code, bench.editor.get());
        auto* overlay = openOverlay<CannotCreatePresetOverlay> (bench);
        ASSERT_NE (overlay, nullptr);
        EXPECT_EQ (overlay->getTitle(), "USER-PRESET FILE UNREADABLE");
        EXPECT_EQ (overlay->getParagraph(), CannotCreatePresetOverlay::unreadableFileParagraph);
        if (code == saveAsNew)
            test::saveAtBothScales (*bench.editor, "editor-preset-file-unreadable");
        overlay->getOkButton().triggerClick();
        ComponentDriver::deliverPendingMessages();
        EXPECT_EQ (bench.editor->getCurrentOverlay(), nullptr);
    }
    // The damaged text is still there byte for byte: the file was never rewritten.
    EXPECT_EQ (file.loadFileAsString(), damaged);
}

TEST (EditorActions, WithEveryUserSlotInUseTheMenuExplains)
{
    EditorBench bench;
    // Five saves leave no user slot free.
    for (int i = 1; i <= 5; ++i)
        saveUserPreset (bench, "Preset " + juce::String (i));
    QuillfenEditor::contextMenuCallback (saveAsNew, bench.editor.get());
    auto* overlay = openOverlay<CannotCreatePresetOverlay> (bench);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getTitle(), "ALL USER-PRESET-SLOTS IN USE");
    test::saveAtBothScales (*bench.editor, "editor-cannot-create");

    // An add message that arrives anyway saves nothing (no free slot, and the wrong dialog).
    const auto before = userPresetFile (bench);
    // This message belongs to the add dialog, which is not the one open, so it must leave the file
    // as it was.
    bench.editor->actionListenerCallback (overlayActions::addUserPreset);
    EXPECT_EQ (userPresetFile (bench), before);
}

TEST (EditorActions, OverwriteRenamesAndUpdatesTheFileAndTheList)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    saveUserPreset (bench, "First");
    // The slope changes after saving, so the overwrite has new state to store as well as a new
    // name.
    bench.processor->setParameterFromEditor (Product::slopeParam, 0.25f);

    QuillfenEditor::contextMenuCallback (overwrite, bench.editor.get());
    auto* overlay = openOverlay<OverwriteUserPresetOverlay> (bench);
    ASSERT_NE (overlay, nullptr);
    // The name field starts out holding the current preset's name.
    EXPECT_EQ (overlay->getNameEditor().getText(), "First");
    test::saveAtBothScales (*bench.editor, "editor-overwrite-preset");
    overlay->getNameEditor().setText ("Second", juce::sendNotification);
    overlay->getConfirmButton().triggerClick();
    ComponentDriver::deliverPendingMessages();

    EXPECT_EQ (engine.getCurrentProgramName(), "Second");
    const auto file = userPresetFile (bench);
    EXPECT_TRUE (file.contains ("Second"));
    // The rename replaces the old entry in the file rather than adding a second one.
    EXPECT_FALSE (file.contains ("First"));
    bench.tick();
    // Item index 5 in the box is program 5, whose id is 6.
    EXPECT_EQ (presetBox (bench).getItemText (5), "Second");
}

TEST (EditorActions, DeleteEmptiesTheSlotAndReturnsToThePreviousProgram)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    saveUserPreset (bench, "Short Lived");
    bench.tick();
    auto& box = presetBox (bench);
    box.setSelectedId (3); // "Intermediate", then back to the user preset, through the list
    ComponentDriver::deliverPendingMessages();
    box.setSelectedId (6);
    ComponentDriver::deliverPendingMessages();
    ASSERT_EQ (engine.getCurrentProgram(), 5);

    QuillfenEditor::contextMenuCallback (remove, bench.editor.get());
    auto* overlay = openOverlay<DeleteUserPresetOverlay> (bench);
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->getQuestion().contains ("\"Short Lived\""));
    test::saveAtBothScales (*bench.editor, "editor-delete-preset");
    overlay->getConfirmButton().triggerClick();
    ComponentDriver::deliverPendingMessages();

    // Program 2 is the one that was selected before (box id 3), not program 0.
    EXPECT_EQ (engine.getCurrentProgram(), 2);
    EXPECT_FALSE (engine.isAvailable (5));
    bench.tick();
    // The emptied slot stays listed in the box, only disabled.
    EXPECT_FALSE (presetBox (bench).isItemEnabled (6));
}

TEST (EditorActions, MessagesForAnotherDialogOrUnknownOnesAreIgnored)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    saveUserPreset (bench, "Keep Me");
    const auto file = userPresetFile (bench);
    auto& settings = bench.processor->getGlobalSettings();

    // The settings dialog is now open, so the preset messages and the unknown one below must all
    // be ignored.
    bench.driver->click ({ 360, 10 }); // settings open
    for (const char* message :
         { overlayActions::deleteUserPreset, overlayActions::overwriteUserPreset, overlayActions::addUserPreset, "bogus" })
        bench.editor->actionListenerCallback (message);
    EXPECT_EQ (userPresetFile (bench), file);
    EXPECT_EQ (engine.getCurrentProgramName(), "Keep Me");

    // Opening the delete dialog takes the place of the settings dialog, so a slider-mode message
    // now has no effect and the mode stays 0.
    QuillfenEditor::contextMenuCallback (remove, bench.editor.get()); // the delete dialog open
    bench.editor->actionListenerCallback (overlayActions::sliderModeChanged);
    EXPECT_EQ (settings.getParameterAt (GlobalParamList::sliderMode)->getIntValue(), 0);
}

TEST (EditorActions, MenuCodesResetCopyPasteShareAndNothingForZero)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    auto& slope = *bench.processor->getParamManager().getParameterAt (Product::slopeParam);
    const float stored = slope.getNormalised();

    bench.processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    // Codes 0 and 99, and reset with no editor, all leave the edited slope at 0.25.
    QuillfenEditor::contextMenuCallback (0, bench.editor.get());
    QuillfenEditor::contextMenuCallback (99, bench.editor.get());
    QuillfenEditor::contextMenuCallback (reset, nullptr);
    EXPECT_FLOAT_EQ (slope.getNormalised(), 0.25f);

    QuillfenEditor::contextMenuCallback (copy, bench.editor.get());
    const auto code = bench.clipboard->getText();
    // Copy puts the state code of the current engine state on the clipboard.
    EXPECT_EQ (code, StateCode::make (engine));

    QuillfenEditor::contextMenuCallback (reset, bench.editor.get());
    // Reset goes back to the value the program stored, dropping the 0.25 edit.
    EXPECT_FLOAT_EQ (slope.getNormalised(), stored);

    QuillfenEditor::contextMenuCallback (paste, bench.editor.get());
    // Paste reads the copied code from the clipboard and brings the 0.25 edit back.
    EXPECT_FLOAT_EQ (slope.getNormalised(), 0.25f);

    QuillfenEditor::contextMenuCallback (share, bench.editor.get());
    auto* shareOverlay = openOverlay<SharePresetOverlay> (bench);
    ASSERT_NE (shareOverlay, nullptr);
    EXPECT_EQ (shareOverlay->getTitle(), "SHARE PRESET");
    // The share dialog shows the same code that copy produced.
    EXPECT_EQ (shareOverlay->getCode(), code);
    test::saveAtBothScales (*bench.editor, "editor-share");
}

TEST (EditorActions, InfoButtonOpensTheAboutBox)
{
    EditorBench bench;
    // The info button sits next to the settings button in the top bar.
    bench.driver->click ({ 385, 10 });
    auto* overlay = openOverlay<InfoOverlay> (bench);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getTitle(), "ABOUT");
    test::saveAtBothScales (*bench.editor, "editor-about");
    // A click outside the dialog, on the veil, closes it.
    bench.driver->click ({ 3, 120 }); // the veil
    ComponentDriver::deliverPendingMessages();
    EXPECT_EQ (bench.editor->getCurrentOverlay(), nullptr);
}

TEST (EditorActions, TheNameFieldTakesTheKeysWhenTheDialogOpens)
{
    EditorBench bench;
    QuillfenEditor::contextMenuCallback (saveAsNew, bench.editor.get());
    auto* add = openOverlay<AddUserPresetOverlay> (bench);
    ASSERT_NE (add, nullptr);
    // saveUserPreset relies on this focus when it types the name.
    EXPECT_TRUE (add->getNameEditor().hasKeyboardFocus (false));
    test::saveAtBothScales (*bench.editor, "editor-add-preset");
}

// Two instances in one process share the user presets through the file. A preset saved in one
// takes its slot for the other too: the other's "save as new" goes to the next free slot and keeps
// it. A new instance lists both. Deleting a preset in one leaves the other working: resetting
// that slot there finds it gone.
TEST (EditorActions, TwoInstancesShareTheUserPresets)
{
    EditorBench first;
    // A second processor on the same shared folder, so both instances read and write the same
    // preset file.
    auto second = std::make_unique<QuillfenTemplateAudioProcessor> (SharedFolder (first.sharedFolder.get()));
    second->prepareToPlay (96000.0, 512);
    auto secondEditor = std::make_unique<QuillfenTemplateAudioProcessorEditor> (*second);
    test::ComponentDriver secondDriver (*secondEditor, { 600, 100 });
    auto& secondEngine = second->getStateEngine();

    saveUserPreset (first, "Shared One");
    // The second instance has not loaded the first one's save, yet its save-as-new must not reuse
    // slot 5.
    QuillfenEditor::contextMenuCallback (saveAsNew, secondEditor.get());
    auto* add = dynamic_cast<AddUserPresetOverlay*> (secondEditor->getCurrentOverlay());
    ASSERT_NE (add, nullptr);
    add->getNameEditor().setText ("Second Own", juce::sendNotification);
    add->getConfirmButton().triggerClick();
    ComponentDriver::deliverPendingMessages();
    // Slot 5 is taken in the file, so the next free slot, 6, is used.
    EXPECT_EQ (secondEngine.getCurrentProgram(), 6) << "the first instance's slot was skipped";
    const auto file = userPresetFile (first);
    EXPECT_TRUE (file.contains ("Shared One"));
    EXPECT_TRUE (file.contains ("Second Own"));

    {
        // A third instance built after both saves reads both presets from the file.
        QuillfenTemplateAudioProcessor third (SharedFolder (first.sharedFolder.get()));
        QuillfenTemplateAudioProcessorEditor thirdEditor (third);
        EXPECT_EQ (third.getStateEngine().getProgramNameForDisplay (5), "Shared One");
        EXPECT_EQ (third.getStateEngine().getProgramNameForDisplay (6), "Second Own");
        EXPECT_TRUE (third.getStateEngine().isAvailable (5));
    }

    // The first instance deletes its preset, and slot 5 becomes empty in the file.
    QuillfenEditor::contextMenuCallback (remove, first.editor.get());
    auto* confirm = openOverlay<DeleteUserPresetOverlay> (first);
    ASSERT_NE (confirm, nullptr);
    confirm->getConfirmButton().triggerClick();
    ComponentDriver::deliverPendingMessages();
    first.tick();

    // The second instance never learnt of slot 5; it goes there and resets it from the file.
    secondEngine.selectProgram (5);
    QuillfenEditor::contextMenuCallback (reset, secondEditor.get());
    // The timer callback is called directly so that the reset's outcome is applied before the
    // checks.
    secondEditor->timerCallback();
    EXPECT_FALSE (secondEngine.isAvailable (5));
    EXPECT_TRUE (secondEngine.isAvailable (6));
    // A fresh instance confirms that the file holds only the second preset.
    QuillfenTemplateAudioProcessor fourth (SharedFolder (first.sharedFolder.get()));
    EXPECT_FALSE (fourth.getStateEngine().isAvailable (5)) << "deleted in the file";
    EXPECT_EQ (fourth.getStateEngine().getProgramNameForDisplay (6), "Second Own");
}

// A save that cannot reach the disk is reported, with what failed and where; the instance stays
// as it was, so nothing looks saved that is not.
TEST (EditorActions, ASaveThatCannotBeWrittenIsExplained)
{
    EditorBench bench;
    auto& engine = bench.processor->getStateEngine();
    // The shared folder's place is taken by a regular file.
    const auto folder = bench.sharedFolder.get();
    // With a regular file where the shared folder should be, the preset file cannot be created, so
    // the save must fail.
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    saveUserPreset (bench, "Never Saved");
    auto* overlay = openOverlay<CannotCreatePresetOverlay> (bench);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getTitle(), "USER-PRESET NOT SAVED");
    EXPECT_TRUE (overlay->getParagraph().contains ("\"Never Saved\" was not saved")) << overlay->getParagraph();
    EXPECT_TRUE (overlay->getParagraph().contains (folder.getFullPathName())) << overlay->getParagraph();
    test::saveAtBothScales (*bench.editor, "editor-preset-not-saved");

    // The failed save leaves the state as it was: still program 0, slot 5 empty and no preset
    // under that name.
    EXPECT_EQ (engine.getCurrentProgram(), 0);
    EXPECT_FALSE (engine.isAvailable (5));
    EXPECT_FALSE (engine.programNameExists ("Never Saved"));
    overlay->getOkButton().triggerClick();
    ComponentDriver::deliverPendingMessages();
    EXPECT_EQ (bench.editor->getCurrentOverlay(), nullptr);
    // The regular file is removed at the end.
    ASSERT_TRUE (folder.deleteFile());
}

// A project's user preset whose slot the shared file now gives to another preset: deleting
// (and overwriting) it is refused with the name the file holds, and the file's preset stays.
TEST (EditorActions, AStalePresetFromAProjectIsNotDeletedOverAnother)
{
    EditorBench bench;
    // Mine takes slot 5. The saved project captures it, then Mine is deleted and Other takes slot
    // 5 again.
    saveUserPreset (bench, "Mine");
    juce::MemoryBlock project;
    bench.processor->getStateInformation (project);
    QuillfenEditor::contextMenuCallback (remove, bench.editor.get());
    openOverlay<DeleteUserPresetOverlay> (bench)->getConfirmButton().triggerClick();
    ComponentDriver::deliverPendingMessages();
    saveUserPreset (bench, "Other");
    const auto file = userPresetFile (bench);

    QuillfenTemplateAudioProcessor reopened (SharedFolder (bench.sharedFolder.get()));
    // The reopened instance restores Mine from the project, while the shared file holds Other in
    // slot 5.
    reopened.setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    QuillfenTemplateAudioProcessorEditor editor (reopened);
    ASSERT_EQ (reopened.getStateEngine().getCurrentProgramName(), "Mine");
    // Both delete and overwrite must be refused, naming the preset the file now holds.
    for (const auto code : { remove, overwrite })
    {
        SCOPED_TRACE (code);
        QuillfenEditor::contextMenuCallback (code, &editor);
        auto* dialog = dynamic_cast<WindowOverlay*> (editor.getCurrentOverlay());
        ASSERT_NE (dialog, nullptr);
        if (auto* confirm = dynamic_cast<DeleteUserPresetOverlay*> (dialog))
            confirm->getConfirmButton().triggerClick();
        else if (auto* rename = dynamic_cast<OverwriteUserPresetOverlay*> (dialog))
            rename->getConfirmButton().triggerClick();
        ComponentDriver::deliverPendingMessages();
        auto* overlay = dynamic_cast<CannotCreatePresetOverlay*> (editor.getCurrentOverlay());
        ASSERT_NE (overlay, nullptr);
        EXPECT_EQ (overlay->getTitle(), "USER-PRESET REPLACED ELSEWHERE");
        EXPECT_TRUE (overlay->getParagraph().contains ("\"Other\" in the slot of \"Mine\"")) << overlay->getParagraph();
        if (code == overwrite)
            test::saveAtBothScales (editor, "editor-preset-replaced-elsewhere");
        // The explanation is closed so the next menu code starts with no overlay open.
        editor.closeOverlay();
    }
    // The file still holds Other, and slot 5 is still available in the reopened instance.
    EXPECT_EQ (userPresetFile (bench), file);
    EXPECT_TRUE (reopened.getStateEngine().isAvailable (5));
}

// One drag on the response display is one undo step: the undo button takes frequency and slope
// back together, the redo button brings both forward.
TEST (EditorActions, OneDragOnTheDisplayIsOneUndoStep)
{
    EditorBench bench;
    // A tick before the drag lets the display settle, so the drag starts from the state in effect
    // at that moment.
    bench.tick();
    auto& parameters = bench.processor->getStateEngine().getModel();
    auto value = [&] (int index) { return parameters.getParameterAt (index)->getNormalised(); };
    const float frequencyBefore = value (Product::freqParam), slopeBefore = value (Product::slopeParam);
    // One drag from the middle of the display moves both frequency and slope.
    bench.driver->drag ({ 150, 100 }, { { 20, 0 }, { 40, 20 } });
    const float frequencyAfter = value (Product::freqParam), slopeAfter = value (Product::slopeParam);
    ASSERT_NE (frequencyAfter, frequencyBefore);
    ASSERT_NE (slopeAfter, slopeBefore);

    const juce::Point<int> undoButton (10, 10), redoButton (35, 10);
    bench.tick();
    bench.driver->click (undoButton);
    bench.tick();
    EXPECT_FLOAT_EQ (value (Product::freqParam), frequencyBefore);
    EXPECT_FLOAT_EQ (value (Product::slopeParam), slopeBefore);
    // One undo restored both values and left nothing more to undo, so the drag was recorded as a
    // single step.
    EXPECT_FALSE (bench.processor->getStateEngine().canUndo());

    bench.driver->click (redoButton);
    bench.tick();
    EXPECT_FLOAT_EQ (value (Product::freqParam), frequencyAfter);
    EXPECT_FLOAT_EQ (value (Product::slopeParam), slopeAfter);
    // Likewise, one redo brought both values forward and left nothing more to redo.
    EXPECT_FALSE (bench.processor->getStateEngine().canRedo());
}

} // namespace
} // namespace brevalon
