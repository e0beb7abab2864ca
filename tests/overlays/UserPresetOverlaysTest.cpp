/*
 * Tests the user-preset dialogs: the create and overwrite dialogs that take a name, the delete
 * dialog that asks for confirmation, and the notice shown when all user slots are in use. The
 * fixture supplies a state engine, which the naming dialogs query so that they reject any name a
 * program already has, compared without regard to case and after trimming spaces. Each test puts
 * the dialog in an editor, attaches a recorder and a driver, types or clicks, and then delivers
 * pending messages before checking. An accepted dialog sends its own action message followed by
 * "change", while cancel, close and OK send only "change".
 */
#include "overlays/AddUserPresetOverlay.h"
#include "overlays/CannotCreatePresetOverlay.h"
#include "overlays/DeleteUserPresetOverlay.h"
#include "overlays/OverwriteUserPresetOverlay.h"
#include "state/StateEngine.h"
#include "tests/gui/ComponentDriver.h"
#include "tests/gui/OverlayTestBench.h"
#include "tests/gui/Screenshot.h"
#include "tests/support/StateEngineFixture.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{
using test::ComponentDriver;
using test::OverlayMessageRecorder;
using test::sentAction;

// A state engine over the product's programs in a shared folder of its own: factory presets
// "Default", "Light", ... and five empty user slots USER001 to USER005.
class UserPresetDialogs : public StateEngineFixture
{
protected:
    // Replaces the field's text through the real keyboard: select all, then type.
    static void retype (ComponentDriver& driver, AddUserPresetOverlay& dialog, const juce::String& text)
    {
        // Clicks the field first to give it focus. Then Command-A selects all and Backspace
        // deletes it, so the typed text replaces whatever was there.
        driver.click (dialog.getNameEditor().getBounds().getCentre());
        driver.pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
        driver.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
        driver.typeText (text);
        // Lets the field's change handling update the confirm button before the caller checks it.
        ComponentDriver::deliverPendingMessages();
    }
};

struct NameCase
{
    const char* typed;
    bool accepted;
};

TEST_F (UserPresetDialogs, CreateAcceptsOnlyANameThatNoProgramHasInAnyCase)
{
    // Names of factory presets or of the empty slots are rejected in any case, and blank names are
    // rejected too. "User006" passes because there are only five slots. "Default2" passes because
    // only whole names are compared.
    const NameCase cases[] = {
        { "My Sound", true }, { "  Late Night  ", true },
        { "default", false }, { "DEFAULT", false },
        { "Light", false },   { "steep AND reduced", false },
        { "user003", false }, { "User003", false },
        { "USER005", false }, { "   ", false },
        { "", false },        { "User006", true },
        { "Default2", true },
    };
    for (const auto& c : cases)
    {
        AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
        test::StandInEditor editor (dialog);
        ComponentDriver driver (editor);
        // Disabled before any typing, since an empty name is never accepted.
        EXPECT_FALSE (dialog.getConfirmButton().isEnabled()) << "an empty field at the start";

        retype (driver, dialog, c.typed);
        // The field keeps the text exactly as typed, spaces included; trimming applies only to the
        // check and to the stored name.
        EXPECT_EQ (dialog.getNameEditor().getText(), c.typed);
        EXPECT_EQ (dialog.getConfirmButton().isEnabled(), c.accepted) << "'" << c.typed << "'";
    }
}

TEST_F (UserPresetDialogs, EnterFollowsTheConfirmButtonsRule)
{
    // Enter in the field follows the confirm button: a rejected name sends nothing and stores
    // nothing.
    const NameCase cases[] = { { "light", false }, { "user001", false }, { "    ", false }, { "", false }, { " Night Bus ", true } };
    for (const auto& c : cases)
    {
        AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
        test::StandInEditor editor (dialog);
        OverlayMessageRecorder recorder (dialog);
        ComponentDriver driver (editor);

        retype (driver, dialog, c.typed);
        driver.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        ComponentDriver::deliverPendingMessages();

        if (c.accepted)
        {
            // The action comes before "change", and the stored name is the trimmed text.
            EXPECT_EQ (recorder.messages, juce::StringArray (sentAction (overlayActions::addUserPreset), "change"));
            EXPECT_EQ (dialog.getPresetName(), juce::String (c.typed).trim());
        }
        else
        {
            EXPECT_TRUE (recorder.messages.isEmpty()) << "'" << c.typed << "': " << recorder.messages.joinIntoString (", ");
            EXPECT_TRUE (dialog.getPresetName().isEmpty());
        }
    }
}

TEST_F (UserPresetDialogs, CreateWithTheOnScreenKeyboardAndTheConfirmButton)
{
    AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
    test::StandInEditor editor (dialog);
    OverlayMessageRecorder recorder (dialog);
    ComponentDriver driver (editor);

    auto& keyboard = dialog.getKeyboard();
    // Each key's bounds are relative to the keyboard, so the keyboard's position is added. The
    // keys are looked up in lower case, yet the field reads "Dusk 2", so the first letter comes
    // out in capitals.
    for (const auto c : juce::String ("dusk"))
        driver.click (keyboard.getPosition() + keyboard.findKey (c)->getBounds().getCentre());
    driver.click (keyboard.getPosition() + keyboard.getSpaceButton().getBounds().getCentre());
    driver.click (keyboard.getPosition() + keyboard.findKey ('2')->getBounds().getCentre());
    ComponentDriver::deliverPendingMessages();
    ASSERT_EQ (dialog.getNameEditor().getText(), "Dusk 2");
    // Clicking on-screen keys leaves the keyboard focus in the name field.
    EXPECT_TRUE (dialog.getNameEditor().hasKeyboardFocus (false));
    ASSERT_TRUE (dialog.getConfirmButton().isEnabled());
    // Typing alone sends nothing; only confirming does.
    EXPECT_TRUE (recorder.messages.isEmpty());

    driver.click (dialog.getConfirmButton().getBounds().getCentre());
    ComponentDriver::deliverPendingMessages();

    EXPECT_EQ (recorder.messages, juce::StringArray (sentAction (overlayActions::addUserPreset), "change"));
    EXPECT_EQ (dialog.getPresetName(), "Dusk 2");
}

TEST_F (UserPresetDialogs, CancelAndCloseSendOnlyTheChangeMessage)
{
    for (const bool viaCancel : { true, false })
    {
        AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
        test::StandInEditor editor (dialog);
        OverlayMessageRecorder recorder (dialog);
        ComponentDriver driver (editor);
        retype (driver, dialog, "Fine Name");

        // Both ways out drop the typed name and send only "change".
        driver.click ((viaCancel ? dialog.getCancelButton() : dialog.getCloseButton()).getBounds().getCentre());
        ComponentDriver::deliverPendingMessages();

        EXPECT_EQ (recorder.messages, juce::StringArray ("change"));
        EXPECT_TRUE (dialog.getPresetName().isEmpty());
    }
}

// The keyboard's empty strip below its keys overlaps the top of both buttons: a click there
// reaches the button.
TEST_F (UserPresetDialogs, ClicksOnTheKeyboardsEmptyAreaReachTheButtonsBelow)
{
    for (const bool onConfirm : { false, true })
    {
        AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
        test::StandInEditor editor (dialog);
        OverlayMessageRecorder recorder (dialog);
        ComponentDriver driver (editor);
        retype (driver, dialog, "Fine Name");

        const auto button = (onConfirm ? dialog.getConfirmButton() : dialog.getCancelButton()).getBounds();
        // Three pixels below the button's top edge, a point that also lies inside the keyboard's
        // bounds.
        const juce::Point<int> topOfButton (button.getCentreX(), button.getY() + 3);
        ASSERT_TRUE (dialog.getKeyboard().getBounds().contains (topOfButton)) << "the overlap this is about";
        driver.click (topOfButton);
        ComponentDriver::deliverPendingMessages();

        // Confirm sends its action then "change"; cancel sends only "change". This shows the click
        // went to the button and not to the keyboard.
        EXPECT_EQ (recorder.messages,
                   onConfirm ? juce::StringArray (sentAction (overlayActions::addUserPreset), "change") : juce::StringArray ("change"));
    }
}

// A name wider than the field scrolls inside the bevel drawn round the focused field: no pixel of
// the text lies under the bevel's 4 pixels on either side.
TEST_F (UserPresetDialogs, ALongNameScrollsInsideTheBevel)
{
    AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
    test::StandInEditor editor (dialog);
    ComponentDriver driver (editor);
    auto& field = dialog.getNameEditor();
    retype (driver, dialog, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    // Renders only the field, so the image's edges are the field's own edges.
    const auto image = test::renderComponent (field);
    // Dark text on a light field; the bevel's shadow only greys it.
    const auto isText = [] (juce::Colour c) { return c.getBrightness() < 0.5f; };
    const int w = image.getWidth(), h = image.getHeight();
    // Neither 4-pixel band at the left or right may hold text, while the middle must hold plenty,
    // which shows the name really is drawn.
    EXPECT_EQ (test::countPixels (image, isText, { 0, 0, 4, h }), 0);
    EXPECT_EQ (test::countPixels (image, isText, { w - 4, 0, 4, h }), 0);
    EXPECT_GT (test::countPixels (image, isText, { 4, 0, w - 8, h }), 100);
    test::saveAtBothScales (editor, "add_user_preset_overlay_long_name");
}

TEST_F (UserPresetDialogs, TheNameFieldTakesAtMost32AllowedCharacters)
{
    AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
    test::StandInEditor editor (dialog);
    ComponentDriver driver (editor);

    // The characters _ . / ! are dropped and the rest is cut at 32. Counting the output:
    // "abcde(f)g+h,i-j" is 15, then a space, ten digits, another space and "abcde" make 32.
    retype (driver, dialog, "a_b.c/d!e(f)g+h,i-j 1234567890 abcdefghijklmnop");
    EXPECT_EQ (dialog.getNameEditor().getText(), "abcde(f)g+h,i-j 1234567890 abcde");
}

TEST_F (UserPresetDialogs, NamingDialogsLayOutTheirControls)
{
    AddUserPresetOverlay add ("CREATE USER-PRESET", engine.get());
    OverwriteUserPresetOverlay overwrite ("OVERWRITE USER-PRESET", engine.get());
    // The overwrite dialog is used through an AddUserPresetOverlay pointer, and both must give the
    // same layout.
    for (AddUserPresetOverlay* dialog : { &add, static_cast<AddUserPresetOverlay*> (&overwrite) })
    {
        // A fixed size, so the bounds compare against fixed numbers without an editor.
        dialog->setSize (406, 242);
        EXPECT_EQ (dialog->getPanelBounds().getPosition(), juce::Point<int> (38, 10));
        EXPECT_EQ (dialog->getContentBounds().getPosition(), juce::Point<int> (52, 32));
        EXPECT_EQ (dialog->getNameEditor().getBounds(), juce::Rectangle<int> (173, 83, 180, 20));
        EXPECT_EQ (dialog->getKeyboard().getBounds(), juce::Rectangle<int> (52, 108, 302, 100));
        EXPECT_EQ (dialog->getConfirmButton().getBounds(), juce::Rectangle<int> (234, 196, 120, 26));
        EXPECT_EQ (dialog->getCancelButton().getBounds(), juce::Rectangle<int> (152, 196, 80, 26));
        EXPECT_EQ (dialog->getNameEditor().getName(), "presetNameEditor");
        EXPECT_TRUE (dialog->getConfirmButton().getTooltip().isEmpty());
    }
    EXPECT_EQ (add.getConfirmButton().getButtonText(), "Create preset");
    EXPECT_EQ (overwrite.getConfirmButton().getButtonText(), "Overwrite preset");
}

TEST_F (UserPresetDialogs, OverwriteAcceptsTheUnchangedNameAndFreeNames)
{
    // The first free slot takes the name, the call must return 5, and the saved preset becomes the
    // current program.
    ASSERT_EQ (engine->saveAsNewUserPreset (engine->firstFreeSlot(), "Tape Warmth"), 5);
    ASSERT_EQ (engine->getCurrentProgramName(), "Tape Warmth");

    // The dialog's own name is accepted, trimmed or not, but other-case spellings of it are
    // rejected, as are other programs' names and blanks.
    const NameCase cases[] = {
        { "Tape Warmth", true }, { " Tape Warmth ", true }, { "tape warmth", false },  { "Light", false }, { "user002", false },
        { "", false },           { "  ", false },           { "Tape Warmth 2", true },
    };
    for (const auto& c : cases)
    {
        OverwriteUserPresetOverlay dialog ("OVERWRITE USER-PRESET", engine.get());
        // The name is set before the dialog goes into the editor, so the field starts filled and
        // confirm starts enabled.
        dialog.setName (engine->getCurrentProgramName());
        test::StandInEditor editor (dialog);
        ComponentDriver driver (editor);
        EXPECT_EQ (dialog.getNameEditor().getText(), "Tape Warmth");
        EXPECT_TRUE (dialog.getConfirmButton().isEnabled()) << "the unchanged name";

        retype (driver, dialog, c.typed);
        EXPECT_EQ (dialog.getConfirmButton().isEnabled(), c.accepted) << "'" << c.typed << "'";
    }
}

TEST_F (UserPresetDialogs, OverwriteSendsItsOwnActionWithTheAcceptedName)
{
    ASSERT_EQ (engine->saveAsNewUserPreset (engine->firstFreeSlot(), "Tape Warmth"), 5);
    for (const bool viaEnter : { false, true })
    {
        OverwriteUserPresetOverlay dialog ("OVERWRITE USER-PRESET", engine.get());
        dialog.setName ("Tape Warmth");
        test::StandInEditor editor (dialog);
        OverlayMessageRecorder recorder (dialog);
        ComponentDriver driver (editor);
        // A name no program has, so it is accepted by both routes.
        retype (driver, dialog, "Tape Warmer");

        if (viaEnter)
            driver.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        else
            driver.click (dialog.getConfirmButton().getBounds().getCentre());
        ComponentDriver::deliverPendingMessages();

        // The overwrite dialog sends its own action, not the create action, followed by "change".
        EXPECT_EQ (recorder.messages, juce::StringArray (sentAction (overlayActions::overwriteUserPreset), "change"));
        EXPECT_EQ (dialog.getPresetName(), "Tape Warmer");
    }
}

TEST_F (UserPresetDialogs, DeleteAsksWithTheQuotedNameAndSendsDeleteThenClose)
{
    DeleteUserPresetOverlay dialog ("DELETE USER-PRESET");
    dialog.setPresetName ("Tape Warmth");
    test::StandInEditor editor (dialog);
    OverlayMessageRecorder recorder (dialog);
    ComponentDriver driver (editor);

    // The name appears in double quotes inside the fixed question text.
    EXPECT_EQ (dialog.getQuestion(), "You are about to delete \"Tape Warmth\", are you sure?");
    EXPECT_EQ (dialog.getPanelBounds(), juce::Rectangle<int> (43, 66, 322, 110));
    EXPECT_EQ (dialog.getConfirmButton().getBounds(), juce::Rectangle<int> (244, 139, 110, 26));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (162, 139, 80, 26));
    EXPECT_EQ (dialog.getConfirmButton().getButtonText(), "Yes, Delete");

    driver.click (dialog.getConfirmButton().getBounds().getCentre());
    ComponentDriver::deliverPendingMessages();
    // Confirm sends delete then "change", which closes the dialog.
    EXPECT_EQ (recorder.messages, juce::StringArray (sentAction (overlayActions::deleteUserPreset), "change"));

    // The same dialog is reused, so the list is cleared to check the cancel click's messages
    // alone.
    recorder.messages.clear();
    driver.click (dialog.getCancelButton().getBounds().getCentre());
    ComponentDriver::deliverPendingMessages();
    EXPECT_EQ (recorder.messages, juce::StringArray ("change"));
}

TEST_F (UserPresetDialogs, DeleteDrawsTheNameIntoItsQuestion)
{
    // The paragraph's first line, below the title: content origin (57, 88).
    const juce::Rectangle<int> firstLine (57, 104, 292, 16);
    // Dark means a brightness below 0.3, which picks out the question's text.
    const auto dark = [] (juce::Colour c) { return c.getBrightness() < 0.3f; };
    juce::Rectangle<int> ink[2];
    for (const int withName : { 0, 1 })
    {
        DeleteUserPresetOverlay dialog ("DELETE USER-PRESET");
        dialog.setPresetName (withName == 1 ? "WWW" : "");
        test::StandInEditor editor (dialog);
        // inkBounds gives the box around the dark pixels within the first line.
        ink[withName] = test::inkBounds (test::renderComponent (editor), dark, firstLine);
    }
    // With or without a name the line starts at the same x, and "WWW" pushes its end more than 20
    // pixels to the right, so the name is drawn into the line itself.
    EXPECT_EQ (ink[0].getX(), ink[1].getX());
    EXPECT_GT (ink[1].getRight(), ink[0].getRight() + 20) << ink[0].toString() << " " << ink[1].toString();
}

TEST_F (UserPresetDialogs, CannotCreateClosesWithOk)
{
    CannotCreatePresetOverlay dialog ("ALL USER-PRESET-SLOTS IN USE");
    test::StandInEditor editor (dialog);
    OverlayMessageRecorder recorder (dialog);
    ComponentDriver driver (editor);

    // The OK button's fixed place; clicking it sends only "change".
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (269, 140, 80, 22));
    driver.click (dialog.getOkButton().getBounds().getCentre());
    ComponentDriver::deliverPendingMessages();
    EXPECT_EQ (recorder.messages, juce::StringArray ("change"));
}

TEST_F (UserPresetDialogs, Screenshots)
{
    {
        // The create dialog is shown with a name typed through the keyboard, so the field has
        // focus in the image.
        AddUserPresetOverlay dialog ("CREATE USER-PRESET", engine.get());
        test::StandInEditor editor (dialog);
        ComponentDriver driver (editor);
        retype (driver, dialog, "Night Bus");
        EXPECT_TRUE (test::saveScreenshot (editor, "add_user_preset_overlay").existsAsFile());
    }
    {
        OverwriteUserPresetOverlay dialog ("OVERWRITE USER-PRESET", engine.get());
        dialog.setName ("Tape Warmth");
        test::StandInEditor editor (dialog);
        EXPECT_TRUE (test::saveScreenshot (editor, "overwrite_user_preset_overlay").existsAsFile());
    }
    {
        DeleteUserPresetOverlay dialog ("DELETE USER-PRESET");
        dialog.setPresetName ("Tape Warmth");
        test::StandInEditor editor (dialog);
        EXPECT_TRUE (test::saveScreenshot (editor, "delete_user_preset_overlay").existsAsFile());
    }
    {
        CannotCreatePresetOverlay dialog ("ALL USER-PRESET-SLOTS IN USE");
        test::StandInEditor editor (dialog);
        EXPECT_TRUE (test::saveScreenshot (editor, "cannot_create_preset_overlay").existsAsFile());
    }
}

} // namespace
} // namespace brevalon
