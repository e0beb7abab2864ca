/*
 * Tests the share-preset overlay, which shows a preset's state code and offers to copy it or send
 * it by e-mail. ShareBench gives the overlay an in-memory clipboard and a recording launcher, so
 * copying and mailing are checked without reaching the system. setCode fills the code box before
 * the first click. The mail link is built with percentEncode, whose rules are also checked on
 * their own. A failed launch is reported in red in the paragraph, and most tests check that no
 * message is sent, so the overlay stays open after each action.
 */
#include "overlays/SharePresetOverlay.h"
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "state/Clipboard.h"
#include "state/ParamManager.h"
#include "state/SharedFolder.h"
#include "state/StateCode.h"
#include "state/StateEngine.h"
#include "tests/gui/ComponentDriver.h"
#include "tests/gui/OverlayTestBench.h"
#include "tests/gui/RealInput.h"
#include "tests/gui/Screenshot.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{
using test::ComponentDriver;
using test::OverlayMessageRecorder;

// The code of the product's default state, made by the state engine as the menu does.
juce::String defaultStateCode()
{
    // The temporary folder is removed when the function returns, after the code has been made from
    // the engine built inside it.
    const test::TemporaryFolder folder;
    StateEngine engine (QuillfenTemplateAudioProcessor::createParameters(), "Brevalon.conf", SharedFolder (folder.get()));
    return StateCode::make (engine);
}

struct ShareBench
{
    explicit ShareBench (const juce::String& code) { overlay.setCode (code); }

    MemoryClipboard clipboard;
    test::RecordingLauncher launcher;
    SharePresetOverlay overlay{ "SHARE PRESET", clipboard, launcher };
    test::StandInEditor editor{ overlay };
    OverlayMessageRecorder recorder{ overlay };
    ComponentDriver driver{ editor };
};

TEST (SharePresetOverlay, MailsTheDefaultStateAsThisExactLink)
{
    const auto code = defaultStateCode();
    // Pins the default code, so the exact mail link below depends only on the text around it and
    // on the encoding.
    ASSERT_EQ (code, "<Brevalon freqParam=\"21000.0\" slopeParam=\"75.0\" mixParam=\"100.0\" bypassParam=\"Off\"/>");
    ShareBench bench (code);

    bench.driver.click (bench.overlay.getMailButton().getBounds().getCentre());
    // Runs the click's queued work, so the launcher has the URL before it is compared.
    ComponentDriver::deliverPendingMessages();

    // Encoded independently (Python's urllib.parse.quote with "_-.*!'()" kept).
    const juce::String expected =
        "mailto:?subject=Brevalon%20Preset&body=This%20e-mail%20contains%20a%20Brevalon%20Preset.%20To%20load%20it%2C%20just%20copy%20and%"
        "20paste%20the%20code%20below%20into%20a%20Brevalon%20instance.%0A%0A--------%20copy%20code%20below%20this%20line%20--------%0A%0A%"
        "3CBrevalon%20freqParam%3D%2221000.0%22%20slopeParam%3D%2275.0%22%20mixParam%3D%22100.0%22%20bypassParam%3D%22Off%22%2F%3E%0A%0A--"
        "------%20copy%20code%20above%20this%20line%20--------%0A%0A%0A";
    // A mailto link with no recipient. Spaces become %20, newlines %0A, and the code's angle
    // brackets, equals signs, quotes and slash are all escaped.
    EXPECT_EQ (bench.launcher.urls, juce::StringArray (expected));
    EXPECT_TRUE (bench.launcher.files.isEmpty());
    EXPECT_TRUE (bench.recorder.messages.isEmpty()) << "the overlay stays open";
}

TEST (SharePresetOverlay, PercentEncodesUtf8BytesKeepingOnlyTheUnreservedFew)
{
    // Letters, digits and _-.*!'() pass through unchanged; every other byte is escaped, ~ and %
    // included. A multi-byte UTF-8 string is escaped byte by byte in uppercase hex.
    const std::pair<juce::String, juce::String> cases[] = {
        { "AZaz09_-.*!'()", "AZaz09_-.*!'()" },
        { "~ &=?/+#%", "%7E%20%26%3D%3F%2F%2B%23%25" },
        { juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac"), "%C3%A9%E2%82%AC" },
        { "\r\n\t", "%0D%0A%09" },
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ (SharePresetOverlay::percentEncode (text), encoded) << text;
}

TEST (SharePresetOverlay, CopyingTwiceLeavesTheSameTextAndSelectsTheCode)
{
    const juce::String code ("<Brevalon freqParam=\"22000.0\" slopeParam=\"40.0\" mixParam=\"90.0\" bypassParam=\"Off\"/>");
    ShareBench bench (code);
    // The clipboard already holds other text, so the copy has to replace it.
    bench.clipboard.copyText ("something else");

    // A second click must leave the same clipboard text and the same full selection; it must not
    // add to either or undo them.
    for (int click = 0; click < 2; ++click)
    {
        bench.driver.click (bench.overlay.getCopyButton().getBounds().getCentre());
        ComponentDriver::deliverPendingMessages();
        EXPECT_EQ (bench.clipboard.getText(), code);
        EXPECT_EQ (bench.overlay.getCodeBox().getHighlightedRegion(), juce::Range<int> (0, code.length()));
    }
    EXPECT_TRUE (bench.recorder.messages.isEmpty()) << "the overlay stays open";
    EXPECT_TRUE (bench.launcher.urls.isEmpty());
}

// The copy is confirmed on the button itself for a moment, then the button reads as before.
TEST (SharePresetOverlay, CopyingShowsCopiedForAMoment)
{
    ShareBench bench ("<Brevalon freqParam=\"22000.0\"/>");
    auto& copy = bench.overlay.getCopyButton();

    // Pending messages are not delivered, so "Copied" must already be set while the click is
    // handled.
    bench.driver.click (copy.getBounds().getCentre());
    EXPECT_EQ (copy.getButtonText(), "Copied");
    test::saveAtBothScales (bench.editor, "share_preset_overlay_copied");

    const auto start = juce::Time::getMillisecondCounter();
    // Runs the real message loop until the text reverts, because the restoring step needs real
    // time to pass.
    ASSERT_TRUE (test::realinput::runUntil ([&] { return copy.getButtonText() == "Copy to Clipboard"; }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 1000u) << "long enough to be read";
}

// When no mail program could be started the paragraph says so, in red, and the overlay stays.
TEST (SharePresetOverlay, AMissingMailProgramIsReported)
{
    ShareBench bench ("<Brevalon/>");
    // The launcher now reports no handler, so the mail launch fails.
    bench.launcher.handlerAvailable = false;
    // The paragraph's area in editor pixels. Red is a red above 110 with green and blue below 70,
    // and none of it may be there before the failure.
    const auto paragraphArea = juce::Rectangle<int> (57, 38, 292, 50);
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 110 && c.getGreen() < 70 && c.getBlue() < 70; };
    EXPECT_EQ (test::countPixels (test::renderComponent (bench.editor), isRed, paragraphArea), 0);

    bench.driver.click (bench.overlay.getMailButton().getBounds().getCentre());
    EXPECT_TRUE (bench.overlay.isMailFailureShown());
    EXPECT_GT (test::countPixels (test::renderComponent (bench.editor), isRed, paragraphArea), 100);
    EXPECT_TRUE (bench.recorder.messages.isEmpty()) << "the overlay stays open";
    test::saveAtBothScales (bench.editor, "share_preset_overlay_no_mail");

    // With a handler back, a second click must clear the red report.
    bench.launcher.handlerAvailable = true;
    bench.driver.click (bench.overlay.getMailButton().getBounds().getCentre());
    EXPECT_FALSE (bench.overlay.isMailFailureShown()) << "a mail program that starts clears the report";
}

TEST (SharePresetOverlay, TheCodeBoxIsReadOnlyButSelectable)
{
    const juce::String code ("<Brevalon freqParam=\"22000.0\"/>");
    ShareBench bench (code);
    auto& box = bench.overlay.getCodeBox();
    EXPECT_EQ (box.getText(), code);

    // Focus by a click selects everything, ready to be copied.
    bench.driver.click (box.getBounds().getCentre());
    ComponentDriver::deliverPendingMessages();
    // Without focus, the select-all on focus would not have happened.
    ASSERT_TRUE (box.hasKeyboardFocus (false));
    EXPECT_EQ (box.getHighlightedText(), code);

    // Typing, deleting and cutting change nothing.
    bench.driver.typeText ("x");
    bench.driver.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    bench.driver.pressKey (juce::KeyPress (juce::KeyPress::deleteKey));
    // Command-X, the cut shortcut.
    bench.driver.pressKey (juce::KeyPress ('x', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (box.getText(), code);

    // A drag selects part of it, and the keyboard selects all and copies.
    bench.driver.drag (box.getPosition() + juce::Point<int> (4, 8), { { 20, 0 }, { 40, 0 } });
    const auto part = box.getHighlightedText();
    EXPECT_TRUE (part.isNotEmpty() && part.length() < code.length() && code.startsWith (part)) << part;

    // The system clipboard is emptied first, so the check below sees only what the box copied.
    juce::SystemClipboard::copyTextToClipboard ({});
    bench.driver.pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    bench.driver.pressKey (juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (box.getHighlightedText(), code);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), code) << "the private display's clipboard";
    EXPECT_EQ (box.getText(), code);
}

TEST (SharePresetOverlay, LaysOutTheButtonsAndTheCodeBox)
{
    ShareBench bench ("<Brevalon/>");
    // Fixed positions for the bench's editor; the button texts are checked as well, since they set
    // what fits in these widths.
    EXPECT_EQ (bench.overlay.getPanelBounds().getPosition(), juce::Point<int> (43, 16));
    EXPECT_EQ (bench.overlay.getMailButton().getBounds(), juce::Rectangle<int> (57, 190, 142, 26));
    EXPECT_EQ (bench.overlay.getCopyButton().getBounds(), juce::Rectangle<int> (207, 190, 142, 26));
    EXPECT_EQ (bench.overlay.getCodeBox().getBounds(), juce::Rectangle<int> (57, 91, 292, 95));
    EXPECT_EQ (bench.overlay.getCopyButton().getButtonText(), "Copy to Clipboard");
    EXPECT_EQ (bench.overlay.getMailButton().getButtonText(), "Share via e-mail");
}

TEST (SharePresetOverlay, Screenshot)
{
    // The screenshot uses the real default code, so it shows the text a user would share.
    ShareBench bench (defaultStateCode());
    EXPECT_TRUE (test::saveScreenshot (bench.editor, "share_preset_overlay").existsAsFile());
}

} // namespace
} // namespace brevalon
