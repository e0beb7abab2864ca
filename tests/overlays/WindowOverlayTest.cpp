/*
 * Tests for WindowOverlay, the base class of dialogs drawn over the editor. SampleDialog
 * subclasses it the way a real dialog does, and each test sizes one so that resized lays out the
 * panel. The tests then check the panel, content and close-button rectangles, the nine-slice
 * mapping from the frame image onto the panel, and rendered pixels of the veil, frame and title.
 * They also check which clicks produce which broadcast messages. Messages arrive asynchronously,
 * so each click test drives the component and then delivers pending messages before reading the
 * recorder.
 */
#include "overlays/WindowOverlay.h"
#include "tests/gui/ComponentDriver.h"
#include "tests/gui/OverlayTestBench.h"
#include "tests/gui/Screenshot.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{
using test::ComponentDriver;
using test::OverlayMessageRecorder;

// A dialog as the product's overlays are built: a panel size, a paragraph and an "OK" button
// that reports its result and then asks to be closed.
class SampleDialog : public WindowOverlay
{
public:
    SampleDialog (const juce::String& titleText, int width, int height, const juce::String& paragraphText = {})
        : WindowOverlay (titleText),
          paragraph (paragraphText)
    {
        // The panel size must be set before the first setSize, because resized, which setSize
        // runs, lays out a panel of this size.
        panelWidth = width;
        panelHeight = height;
        // The dialog listens to its own OK button. The destructor removes the listener again
        // before the member button is destroyed.
        okButton.addListener (this);
        addAndMakeVisible (okButton);
    }

    ~SampleDialog() override { okButton.removeListener (this); }

    void resized() override
    {
        // The base lays out the panel and sets contentBounds first, and the 83 × 26 OK button then
        // goes in the content's bottom-right corner. For a 406 × 242 overlay the content is (67,
        // 50, 272, 158), so the button lands at (256, 182).
        WindowOverlay::resized();
        okButton.setBounds (contentBounds.getRight() - 83, contentBounds.getBottom() - 26, 83, 26);
    }

    void paint (juce::Graphics& g) override
    {
        // The frame and title are drawn first, then the paragraph 22 pixels below the content's
        // top, in the title colour.
        drawWindow (g, title);
        drawHighlightedParagraph (g, paragraph, contentBounds.getX(), contentBounds.getY() + 22, contentBounds.getWidth(),
                                  juce::Colour (titleColour));
    }

    void buttonClicked (juce::Button* button) override
    {
        // OK sends its result as an action message and then a change message, which the tests read
        // as a request to close. Every other button, including the base's close button, goes to
        // the base handler.
        if (button == &okButton)
        {
            sendActionMessage ("sampleDialog_ok");
            sendChangeMessage();
        }
        else
        {
            WindowOverlay::buttonClicked (button);
        }
    }

    // Public so the tests can click it at its centre.
    juce::TextButton okButton{ "OK" };

private:
    juce::String paragraph;
};

// One layout expectation: the overlay size given to setSize, the panel size given to the dialog,
// and the rectangles the overlay must then report.
struct LayoutCase
{
    juce::Point<int> overlaySize;
    juce::Point<int> panelSize;
    juce::Rectangle<int> panel, content, closeButton;
};

TEST (WindowOverlay, CentresThePanelWithItsContentAndCloseButton)
{
    // In the first case the panel sits at ((406 − 300) / 2, (242 − 186) / 2) = (53, 28) and is two
    // pixels wider than asked. The content is inset 14 left, 22 top, 16 right and 6 bottom. The 24
    // × 18 close button starts 31 pixels left of the panel's right edge and 9 below its top. In
    // the third case the halves are 52.5 and 27.5, expected as 52 and 27.
    const LayoutCase cases[] = {
        { { 406, 242 }, { 300, 186 }, { 53, 28, 302, 186 }, { 67, 50, 272, 158 }, { 324, 37, 24, 18 } },
        { { 400, 300 }, { 250, 200 }, { 75, 50, 252, 200 }, { 89, 72, 222, 172 }, { 296, 59, 24, 18 } },
        // Odd differences: the halves round toward zero.
        { { 406, 242 }, { 301, 187 }, { 52, 27, 303, 187 }, { 66, 49, 273, 159 }, { 325, 36, 24, 18 } },
    };
    for (const auto& c : cases)
    {
        SampleDialog dialog ("SETTINGS", c.panelSize.x, c.panelSize.y);
        dialog.setSize (c.overlaySize.x, c.overlaySize.y);
        EXPECT_EQ (dialog.getPanelBounds(), c.panel);
        EXPECT_EQ (dialog.getContentBounds(), c.content);
        EXPECT_EQ (dialog.getCloseButton().getBounds(), c.closeButton);
        // At every tested size the close button shows "X", has no tooltip and is visible.
        EXPECT_EQ (dialog.getCloseButton().getButtonText(), "X");
        EXPECT_TRUE (dialog.getCloseButton().getTooltip().isEmpty());
        EXPECT_TRUE (dialog.getCloseButton().isVisible());
        EXPECT_NE (dialog.getCachedComponentImage(), nullptr) << "drawn through a cached image of itself";
    }
}

TEST (WindowOverlay, FramesThePanelWithNineSlicesOfTheFrameImage)
{
    using Slice = WindowOverlay::ImageSlice;
    // The slices run row by row from the top-left. The 61 × 93 frame image splits into 29-pixel
    // side columns with a one-pixel strip at x 29, and into a 46-pixel top row, a one-pixel strip
    // at y 46 and a 32-pixel bottom row from y 61. On the 302 × 186 panel the corners keep their
    // size, while the strips stretch to 244 = 302 − 2 × 29 and 108 = 186 − 46 − 32.
    const std::vector<Slice> expected = {
        { { 0, 0, 29, 46 }, { 53, 28, 29, 46 } },     { { 29, 0, 1, 46 }, { 82, 28, 244, 46 } },
        { { 32, 0, 29, 46 }, { 326, 28, 29, 46 } },   { { 0, 46, 29, 1 }, { 53, 74, 29, 108 } },
        { { 29, 46, 1, 1 }, { 82, 74, 244, 108 } },   { { 32, 46, 29, 1 }, { 326, 74, 29, 108 } },
        { { 0, 61, 29, 32 }, { 53, 182, 29, 32 } },   { { 29, 61, 1, 32 }, { 82, 182, 244, 32 } },
        { { 32, 61, 29, 32 }, { 326, 182, 29, 32 } },
    };
    const auto slices = WindowOverlay::panelSlices ({ 53, 28, 302, 186 });
    ASSERT_EQ (slices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (slices[i].source, expected[i].source) << "slice " << i;
        EXPECT_EQ (slices[i].destination, expected[i].destination) << "slice " << i;
    }

    // Any panel is covered exactly, without gaps or overlaps.
    for (const auto panel : { juce::Rectangle<int> (53, 28, 302, 186), juce::Rectangle<int> (10, 5, 80, 100) })
    {
        // The bounding union checks that the slices reach every edge of the panel, and the summed
        // area checks that they add up to its area.
        int area = 0;
        juce::Rectangle<int> covered;
        for (const auto& slice : WindowOverlay::panelSlices (panel))
        {
            area += slice.destination.getWidth() * slice.destination.getHeight();
            covered = covered.isEmpty() ? slice.destination : covered.getUnion (slice.destination);
        }
        EXPECT_EQ (covered, panel);
        EXPECT_EQ (area, panel.getWidth() * panel.getHeight());
    }
}

TEST (WindowOverlay, DrawsTheVeilAndTheFrameImageAtItsSlices)
{
    SampleDialog dialog ("T", 300, 186);
    dialog.setSize (406, 242);
    const auto image = test::renderComponent (dialog);
    const auto frame = test::embeddedImage ("window_background_png");
    // The probes below assume these frame dimensions, so a different image stops the test here.
    ASSERT_EQ (frame.getBounds(), juce::Rectangle<int> (61, 93));

    // Points (2, 2) and (400, 238) lie outside the panel, where only the veil is drawn.
    EXPECT_TRUE (test::isNearly (image.getPixelAt (2, 2), juce::Colour (WindowOverlay::veilColour)))
        << image.getPixelAt (2, 2).toDisplayString (true);
    EXPECT_TRUE (test::isNearly (image.getPixelAt (400, 238), juce::Colour (WindowOverlay::veilColour)));

    // Overlay point and the frame image's pixel it shows: corners 1:1, edges and centre
    // stretched from their one-pixel strips. The panel is (53, 28, 302, 186).
    struct Probe
    {
        juce::Point<int> overlay, frame;
    };
    // Each probe pairs an overlay pixel with the frame pixel it should show. For example, (200,
    // 120) lies in the stretched centre and so shows frame pixel (29, 46). The point (352, 211), 3
    // pixels inside the bottom-right corner, shows (58, 90) = (61 − 3, 93 − 3).
    const Probe probes[] = {
        { { 53 + 3, 28 + 3 }, { 3, 3 } },
        { { 53 + 20, 28 + 40 }, { 20, 40 } },
        { { 200, 28 + 2 }, { 29, 2 } },
        { { 200, 28 + 44 }, { 29, 44 } },
        { { 53 + 5, 120 }, { 5, 46 } },
        { { 200, 120 }, { 29, 46 } },
        { { 355 - 29 + 25, 120 }, { 32 + 25, 46 } },
        { { 355 - 3, 214 - 3 }, { 58, 90 } },
        { { 200, 214 - 10 }, { 29, 83 } },
    };
    for (const auto& probe : probes)
    {
        // The frame image over the veil.
        const auto expected = juce::Colour (WindowOverlay::veilColour).overlaidWith (frame.getPixelAt (probe.frame.x, probe.frame.y));
        // The expected colour is the frame pixel composited on the veil, compared with a tolerance
        // of 3.
        EXPECT_TRUE (test::isNearly (image.getPixelAt (probe.overlay.x, probe.overlay.y), expected, 3))
            << probe.overlay.toString() << ": " << image.getPixelAt (probe.overlay.x, probe.overlay.y).toDisplayString (true) << " vs "
            << expected.toDisplayString (true);
    }
}

TEST (WindowOverlay, TitleIsBoldDarkTextOverItsWhiteCopyCutBeforeTheCloseButton)
{
    // Title row: content x 67, from y 36 to 58, 234 pixels wide (close button from x 324).
    const auto isDark = [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() < 0.15f; };
    // Dark means nearly opaque with brightness under 0.15. White also needs saturation under 0.05,
    // so coloured frame pixels are not taken for the white copy.
    const auto isWhite = [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() > 0.95f && c.getSaturation() < 0.05f; };
    // The probed row spans y 35 to 58 and stops at x 301 = 67 + 234, 23 pixels before the close
    // button at 324.
    const juce::Rectangle<int> titleRow (67, 35, 234, 24);

    SampleDialog shortTitle ("SETTINGS", 300, 186);
    shortTitle.setSize (406, 242);
    const auto image = test::renderComponent (shortTitle);
    const auto dark = test::inkBounds (image, isDark, titleRow);
    const auto white = test::inkBounds (image, isWhite, titleRow);
    ASSERT_FALSE (dark.isEmpty());
    EXPECT_NEAR (dark.getX(), 67, 2);
    EXPECT_NEAR (dark.getCentreY(), 36 + 11 - 1, 2) << "centred in the row, one pixel above the white copy";
    // The white copy is drawn one pixel lower than the dark text, so its ink ends exactly one row
    // further down.
    EXPECT_EQ (white.getBottom(), dark.getBottom() + 1);
    // A short title is drawn in full and ends well before the close button.
    EXPECT_LT (dark.getRight(), 67 + 120);

    SampleDialog longTitle ("A TITLE FAR TOO LONG FOR THE TITLE ROW OF THIS PANEL", 300, 186);
    longTitle.setSize (406, 242);
    const auto longImage = test::renderComponent (longTitle);
    // Everything left of the close button.
    const auto longDark = test::inkBounds (longImage, isDark, titleRow.withWidth (324 - 67));
    // A too-long title is cut to the 234-pixel title width, not to the 257 pixels before the close
    // button. Its ink must end at x 301 or at most 14 pixels before it.
    EXPECT_LE (longDark.getRight(), 67 + 234);
    EXPECT_GE (longDark.getRight(), 67 + 234 - 14);
    // Only the last 8 columns of the cut title's ink are measured for height.
    const auto tail = test::inkBounds (longImage, isDark, { longDark.getRight() - 8, 35, 8, 24 });
    EXPECT_LE (tail.getHeight(), 5) << "ends in the ellipsis' dots, not in capitals 10 pixels high";
}

struct PressCase
{
    juce::Point<int> position;
    bool closes;
};

TEST (WindowOverlay, APressOnTheVeilClosesItAndOneOnThePanelDoesNothing)
{
    // Panel (53, 28, 302, 186) in 406 × 242: the panel's column and row are 53..353 and 28..214.
    const PressCase cases[] = {
        { { 200, 120 }, false }, { { 53, 28 }, false }, { { 353, 214 }, false }, { { 60, 210 }, false }, { { 52, 120 }, true },
        { { 354, 120 }, true },  { { 200, 27 }, true }, { { 200, 215 }, true },  { { 5, 5 }, true },     { { 400, 236 }, true },
    };
    // The cases are interior points, the corner pixels named in the comment, points one pixel past
    // each side, and points far out in the veil. The test expects only the last two kinds to
    // close.
    for (const auto& c : cases)
    {
        // Each case gets a fresh dialog, recorder and driver, so messages from one click cannot
        // reach the next case's recorder.
        SampleDialog dialog ("SETTINGS", 300, 186);
        dialog.setSize (406, 242);
        OverlayMessageRecorder recorder (dialog);
        ComponentDriver driver (dialog);

        driver.click (c.position);
        // Broadcast messages are asynchronous, so they reach the recorder only once pending
        // messages are delivered.
        ComponentDriver::deliverPendingMessages();

        // A close request is a lone change message with no action message.
        EXPECT_EQ (recorder.messages, c.closes ? juce::StringArray ("change") : juce::StringArray()) << c.position.toString();
    }
}

TEST (WindowOverlay, TheCloseButtonSendsTheChangeMessage)
{
    SampleDialog dialog ("SETTINGS", 300, 186);
    dialog.setSize (406, 242);
    OverlayMessageRecorder recorder (dialog);
    ComponentDriver driver (dialog);

    // A click on the base's "X" button gives the same single change message as a press on the
    // veil.
    driver.click (dialog.getCloseButton().getBounds().getCentre());
    ComponentDriver::deliverPendingMessages();

    EXPECT_EQ (recorder.messages, juce::StringArray ("change"));
}

TEST (WindowOverlay, AResultArrivesAsActionMessageBeforeTheChangeMessage)
{
    SampleDialog dialog ("SETTINGS", 300, 186);
    dialog.setSize (406, 242);
    OverlayMessageRecorder recorder (dialog);
    ComponentDriver driver (dialog);

    driver.click (dialog.okButton.getBounds().getCentre());
    EXPECT_TRUE (recorder.messages.isEmpty()) << "both arrive later, through the message queue";
    ComponentDriver::deliverPendingMessages();

    // A listener that closes the dialog on the change message has by then already received the
    // result.
    EXPECT_EQ (recorder.messages, juce::StringArray ("action sampleDialog_ok", "change"));
}

TEST (WindowOverlay, ScreenshotOfADialogOverTheProductWindow)
{
    SampleDialog dialog ("SETTINGS", 300, 186,
                         "Velocity mode moves a slider by how fast you drag, linear mode by how far.\r\n\r\n"
                         "Mouse sensitivity sets the distance of a full-range drag.");
    // The dialog is shown inside a test editor and saved as an image. Only the file's existence
    // and a size over 1000 bytes are checked, not its pixels.
    test::StandInEditor editor (dialog);

    const auto file = test::saveScreenshot (editor, "window_overlay");

    EXPECT_TRUE (file.existsAsFile());
    EXPECT_GT (file.getSize(), 1000);
}

} // namespace
} // namespace brevalon
