/*
 * Renders JUCE components drawn by the program's look-and-feel classes into images and checks
 * their pixels against expected faces, colours and brightness ranges. Each test attaches a
 * look-and-feel and drives the component with ComponentDriver (move, press, release, click),
 * taking snapshots between steps. Menus and tooltips appear through the message loop, so
 * runMessagesFor pumps messages before findMenuWindow searches the desktop for the open window.
 * The helpers measure an area of a snapshot: shareOfColour counts exact colour matches,
 * brightnessRange finds the darkest and brightest pixel, and capMatches and sameColumns compare
 * column ranges. Each test closes any menu it opened and detaches the look-and-feel before its
 * objects go out of scope.
 */
#include "lookandfeel/LookAndFeelContextMenu.h"
#include "lookandfeel/LookAndFeelCustom.h"
#include "lookandfeel/LookAndFeelOverlay.h"
#include "lookandfeel/LookAndFeelToolbar.h"
#include "tests/gui/ComponentDriver.h"
#include "tests/gui/Screenshot.h"
#include "tests/support/SamePixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace brevalon
{
namespace
{

using test::ComponentDriver;

// Lets timers and posted messages run for a while (menus open and lay out asynchronously).
void runMessagesFor (int milliseconds)
{
    // Each pass delivers pending messages and then sleeps 5 ms, so 100 ms gives about twenty
    // passes; the last pass can end slightly after the deadline.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        ComponentDriver::deliverPendingMessages();
        juce::Thread::sleep (5);
    }
}

// The open pop-up menu's window, or null.
juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    // A window counts only when it is showing and its run-time type name contains MenuWindow; the
    // first such window in desktop order is returned.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->isShowing() && juce::String (typeid (*window).name()).contains ("MenuWindow"))
            return window;
    return nullptr;
}

void closeMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // Messages run for 100 ms after dismissal so the menu window can finish closing before the
    // test detaches the look-and-feel it draws with.
    runMessagesFor (100);
}

// The pixels of the snapshot in `area` whose colour is exactly `colour`, as a share of the area.
float shareOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Colours must match exactly in ARGB, so anti-aliased edge pixels are not counted; for
    // example, 70 matches in a 10 by 10 area give 0.7.
    int matching = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            matching += image.getPixelAt (x, y) == colour ? 1 : 0;
    return (float)matching / (float)(area.getWidth() * area.getHeight());
}

// The darkest and brightest brightness in `area`.
juce::Range<float> brightnessRange (const juce::Image& image, juce::Rectangle<int> area)
{
    // The range starts empty at the first pixel's brightness and each union widens it, so it ends
    // as [darkest, brightest]; reading the first pixel a second time in the loop changes nothing.
    auto range = juce::Range<float>::emptyRange (image.getPixelAt (area.getX(), area.getY()).getBrightness());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            range = range.getUnionWith (image.getPixelAt (x, y).getBrightness());
    return range;
}

// The face an overlay button should show, drawn alone.
juce::Image expectedFace (lookandfeel::ButtonFace face, int width, int height)
{
    // The image starts cleared to transparent, so pixels the face leaves untouched compare as
    // transparent.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    lookandfeel::drawButtonFace (g, LookAndFeelOverlay::faceImages, face, width, height);
    return image;
}

// The left cap column of the button, where no text lies.
bool capMatches (const juce::Image& rendered, const juce::Image& face)
{
    // Only columns 0 up to buttonFaceCap are compared, over the full height of the face; the first
    // pixel that differs ends the check.
    for (int y = 0; y < face.getHeight(); ++y)
        for (int x = 0; x < lookandfeel::buttonFaceCap; ++x)
            if (rendered.getPixelAt (x, y) != face.getPixelAt (x, y))
                return false;
    return true;
}

TEST (LookAndFeelOverlay, ATextButtonShowsTheFaceOfItsStateAndItsTextSinksWhilePressed)
{
    LookAndFeelOverlay lookAndFeel;
    juce::TextButton button ("Save");
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (83, 26);
    ComponentDriver driver (button);

    // Snapshots are taken in the order normal, hovered at the centre (40, 13) of the 83 by 26
    // button, and pressed at that same point; the images already hold everything the checks need,
    // so the look-and-feel is detached before them.
    const auto normal = test::renderComponent (button);
    driver.moveTo ({ 40, 13 });
    const auto over = test::renderComponent (button);
    driver.press ({ 40, 13 });
    const auto pressed = test::renderComponent (button);
    driver.release();
    button.setLookAndFeel (nullptr);

    struct Case
    {
        const char* state;
        // A reference to an image declared above, which outlives the cases array.
        const juce::Image& rendered;
        lookandfeel::ButtonFace face;
    };
    const Case cases[] = { { "normal", normal, lookandfeel::ButtonFace::normal },
                           { "over", over, lookandfeel::ButtonFace::over },
                           { "pressed", pressed, lookandfeel::ButtonFace::pressed } };
    // Each state's cap must match its own face and differ from both other faces, so the three
    // states show three distinct faces.
    for (const auto& c : cases)
    {
        EXPECT_TRUE (capMatches (c.rendered, expectedFace (c.face, 83, 26))) << c.state;
        for (const auto& other : cases)
        {
            if (other.face != c.face)
            {
                EXPECT_FALSE (capMatches (c.rendered, expectedFace (other.face, 83, 26))) << c.state << " looks " << other.state;
            }
        }
    }

    // The darkest row of the text moves one pixel down while pressed.
    auto darkestRow = [] (const juce::Image& image)
    {
        // Scans columns 20 to 62, the middle of the 83-pixel button, from the top row down.
        // Because the comparison is strict, the first row to reach the minimum wins. The start
        // value of 2.0 is above any brightness, so the first pixel always sets it.
        int row = 0;
        float darkest = 2.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 20; x < 63; ++x)
                if (const auto b = image.getPixelAt (x, y).getBrightness(); b < darkest)
                {
                    darkest = b;
                    row = y;
                }
        return row;
    };
    // The pressed text must sit exactly one row below the hovered text.
    EXPECT_EQ (darkestRow (pressed), darkestRow (over) + 1);
}

TEST (LookAndFeelToolbar, ThePresetBoxNeverChangesItsFaceAndItsTextIsBold)
{
    LookAndFeelToolbar lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.addItem ("Default", 1);
    box.addItem ("Bright", 2);
    // Selecting item 1 without a notification makes the box show Default and fires no listener.
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (160, 22);
    ComponentDriver driver (box);

    const auto normal = test::renderComponent (box);
    driver.moveTo ({ 80, 11 });
    const auto over = test::renderComponent (box);
    driver.press ({ 80, 11 });
    // The press opens the item list; messages run so the box has taken any state change from the
    // press before the pressed snapshot.
    runMessagesFor (100);
    const auto pressed = test::renderComponent (box);
    driver.release();
    // The release comes first, and then closeMenus dismisses the list that the press opened.
    closeMenus();

    // Equal pixels in all three states show that the face ignores the mouse.
    EXPECT_TRUE (test::samePixels (normal, over));
    EXPECT_TRUE (test::samePixels (normal, pressed));

    // The box's first child is expected to be its text label. Boldness is checked both in the font
    // the look-and-feel reports and in the font the label actually holds.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (lookAndFeel.getLabelFont (*label).isBold());
    EXPECT_TRUE (label->getFont().isBold());
    box.setLookAndFeel (nullptr);
}

TEST (LookAndFeelToolbar, ThePresetListIsDarkGreyWithWhiteText)
{
    LookAndFeelToolbar lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    for (const auto* name : { "Default", "Bright", "Warm", "Gentle" })
        box.addItem (name, box.getNumItems() + 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (160, 22);
    ComponentDriver driver (box);

    driver.click ({ 80, 11 });
    runMessagesFor (200);
    auto* menu = findMenuWindow();
    ASSERT_NE (menu, nullptr) << "the list opens on a click";
    // The snapshot is taken before closeMenus, while the window still exists.
    const auto image = menu->createComponentSnapshot (menu->getLocalBounds(), true, 1.0f);
    test::saveScreenshot (*menu, "lookandfeel-toolbar-preset-list");
    closeMenus();
    box.setLookAndFeel (nullptr);

    // The last item is not the selected one: its row is the list's own background and white text.
    const auto lastRow = image.getBounds().reduced (4).removeFromBottom (image.getHeight() / 4 - 2);
    EXPECT_GT (shareOfColour (image, lastRow, juce::Colour (0xFF323232)), 0.6f);
    const auto range = brightnessRange (image, lastRow);
    // Text brighter than 0.95 shows the white letters, and a darkest value below 0.25 shows the
    // dark background around them.
    EXPECT_GT (range.getEnd(), 0.95f) << "white text";
    EXPECT_LT (range.getStart(), 0.25f);
}

TEST (LookAndFeelContextMenu, IsWhiteWithBlackTextAndALightGreyHighlight)
{
    LookAndFeelContextMenu lookAndFeel;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.addItem (1, "Copy state");
    menu.addItem (2, "Paste state");
    menu.addSeparator();
    menu.addItem (3, "Share preset");

    // Opened from a focused component on screen, as from the preset box: a menu closes itself
    // when no component of the program has the focus.
    juce::Component anchor;
    anchor.setSize (160, 22);
    anchor.setWantsKeyboardFocus (true);
    ComponentDriver driver (anchor);
    anchor.grabKeyboardFocus();
    // Item 2 starts selected, so its row shows the highlight while item 1 stays plain.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor).withInitiallySelectedItem (2));
    runMessagesFor (200);
    auto* window = findMenuWindow();
    ASSERT_NE (window, nullptr);
    const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
    test::saveScreenshot (*window, "lookandfeel-context-menu");

    // Rows: the menu's items are its children, the separator among them.
    std::vector<juce::Rectangle<int>> rows;
    for (auto* child : window->getChildren())
        if (child->isVisible() && child->getHeight() > 12)
            rows.push_back (child->getBoundsInParent());
    closeMenus();
    ASSERT_EQ (rows.size(), 3u) << "three items besides the separator";

    // Each row is inset by 2 pixels to skip its edges; row 0 is Copy state and row 1 is the
    // highlighted Paste state.
    const auto plain = rows[0].reduced (2);
    const auto highlighted = rows[1].reduced (2);
    EXPECT_GT (shareOfColour (image, plain, juce::Colours::white), 0.6f);
    EXPECT_LT (brightnessRange (image, plain).getStart(), 0.2f) << "black text";
    EXPECT_GT (shareOfColour (image, highlighted, juce::Colour (0xFFE0E0E0)), 0.6f);
    EXPECT_LT (brightnessRange (image, highlighted).getStart(), 0.2f) << "black highlighted text";
}

TEST (LookAndFeelToolbar, TooltipsAreWhiteBoxesWithBlackTextOfTheirComputedSize)
{
    LookAndFeelToolbar lookAndFeel;
    juce::Component anchor;
    anchor.setSize (200, 40);
    ComponentDriver driver (anchor);
    // With no parent component and a delay of zero, the tip appears only through the explicit
    // displayTip call.
    juce::TooltipWindow tooltip (nullptr, 0);
    tooltip.setLookAndFeel (&lookAndFeel);

    const juce::String text ("Undo: Change \"Frequency\" parameter value back to 21.50 kHz");
    tooltip.displayTip (anchor.localPointToGlobal (juce::Point<int> (20, 20)), text);
    runMessagesFor (50);
    ASSERT_TRUE (tooltip.isVisible());
    // The shown bounds must equal the statically computed size, which lies at the origin.
    EXPECT_EQ (tooltip.getLocalBounds(), LookAndFeelToolbar::getTooltipSize (text));
    // At most the 220-pixel wrap width plus 14 pixels of margins.
    EXPECT_LE (tooltip.getWidth(), 220 + 14);
    const auto image = tooltip.createComponentSnapshot (tooltip.getLocalBounds(), true, 1.0f);
    test::saveScreenshot (tooltip, "lookandfeel-toolbar-tooltip");
    tooltip.hideTip();
    tooltip.setLookAndFeel (nullptr);

    // A 2-pixel inset leaves out the box's border pixels.
    const auto inside = image.getBounds().reduced (2);
    EXPECT_GT (shareOfColour (image, inside, juce::Colours::white), 0.6f);
    EXPECT_LT (brightnessRange (image, inside).getStart(), 0.2f) << "black text";
}

// Equal pixels in the given columns.
bool sameColumns (const juce::Image& a, const juce::Image& b, juce::Range<int> columns)
{
    // Rows are taken from a's height, and columns are half-open, from start up to end.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST (LookAndFeelCustom, ABarSliderShowsOnlyTheStretchedValueBoxAndItsValue)
{
    LookAndFeelCustom lookAndFeel;
    for (const auto style : { juce::Slider::LinearBarVertical, juce::Slider::LinearBar })
    {
        juce::Slider slider (style, juce::Slider::TextBoxBelow);
        slider.setLookAndFeel (&lookAndFeel);
        // The range runs from 20 to 25 in steps of 0.1 and the value is set to 21.5, so there is a
        // value text to draw.
        slider.setRange (20.0, 25.0, 0.1);
        slider.setValue (21.5, juce::dontSendNotification);
        slider.setSize (64, 21);
        const auto rendered = test::renderComponent (slider);
        slider.setLookAndFeel (nullptr);

        // The reference is the value-box image alone, drawn by the static helper at the slider's
        // full 64 by 21 size.
        juce::Image box (juce::Image::ARGB, 64, 21, true);
        {
            juce::Graphics g (box);
            LookAndFeelCustom::drawValueBoxImage (g, 64, 21);
        }
        // Outside the centred text only the box shows; inside it the value is drawn.
        EXPECT_TRUE (sameColumns (rendered, box, { 0, 8 })) << style;
        EXPECT_TRUE (sameColumns (rendered, box, { 56, 64 })) << style;
        EXPECT_FALSE (sameColumns (rendered, box, { 8, 56 })) << style << ": the value is shown";
    }
}

TEST (LookAndFeelCustom, OnlyAValueDisplayOfFiftyPixelsShowsTheDisplayImage)
{
    LookAndFeelCustom lookAndFeel;
    juce::Image display (juce::Image::ARGB, 50, 20, true);
    {
        juce::Graphics g (display);
        const auto image = lookandfeel::embeddedImage ("display_background_png");
        // The reference stretches the embedded display image to 50 by 18 at y = 1, leaving one
        // transparent row at the top and bottom of the 20-pixel height.
        g.drawImage (image, 0, 1, 50, 18, 0, 0, image.getWidth(), image.getHeight());
    }
    // Widths of 51 and 49 test one pixel either side of 50; for them the result must equal a fully
    // cleared image.
    for (const int width : { 50, 51, 49 })
    {
        juce::Label label;
        label.setLookAndFeel (&lookAndFeel);
        label.setSize (width, 20);
        const auto rendered = test::renderComponent (label);
        label.setLookAndFeel (nullptr);
        if (width == 50)
        {
            EXPECT_TRUE (test::samePixels (rendered, display));
        }
        else
        {
            EXPECT_TRUE (test::samePixels (rendered, juce::Image (juce::Image::ARGB, width, 20, true))) << width << " draws nothing";
        }
    }
}

// Toggle buttons with image tick boxes, disabled: the whole drawing, tick box included, at half
// the alpha it has when enabled.
TEST (ImageTickBoxes, ADisabledToggleIsDrawnAtHalfOpacity)
{
    struct Case
    {
        const char* name;
        // A factory, so each case builds a fresh look-and-feel that the loop owns.
        std::function<std::unique_ptr<juce::LookAndFeel>()> create;
    };
    const Case cases[] = {
        { "overlay", [] { return std::make_unique<LookAndFeelOverlay>(); } },
        { "context menu", [] { return std::make_unique<LookAndFeelContextMenu>(); } },
        { "toolbar", [] { return std::make_unique<LookAndFeelToolbar>(); } },
    };
    for (const auto& c : cases)
    {
        // The unique_ptr keeps the look-and-feel alive until the toggle has detached from it at
        // the end of the iteration.
        const auto lookAndFeel = c.create();
        juce::ToggleButton toggle ("Velocity mode");
        toggle.setLookAndFeel (lookAndFeel.get());
        // The toggle is ticked, so the tick image is drawn.
        toggle.setToggleState (true, juce::dontSendNotification);
        toggle.setSize (150, 30);

        const auto enabled = test::renderComponent (toggle);
        toggle.setEnabled (false);
        const auto disabled = test::renderComponent (toggle);
        toggle.setLookAndFeel (nullptr);

        int opaque = 0, halved = 0, tickBoxPixels = 0;
        for (int y = 0; y < enabled.getHeight(); ++y)
            for (int x = 0; x < enabled.getWidth(); ++x)
            {
                const auto alpha = enabled.getPixelAt (x, y).getAlpha();
                // Only pixels that are nearly opaque when enabled (alpha 250 or more) are counted.
                if (alpha < 250)
                    continue;
                ++opaque;
                // Columns below 22 are treated as the tick-box area.
                tickBoxPixels += x < 22 ? 1 : 0;
                // Integer halving: an enabled alpha of 255 expects 127, so any disabled alpha from
                // 125 to 129 passes.
                halved += std::abs ((int)disabled.getPixelAt (x, y).getAlpha() - alpha / 2) <= 2 ? 1 : 0;
            }
        EXPECT_GT (tickBoxPixels, 50) << c.name << ": the tick box is drawn";
        // Every counted pixel, with none left out, must have its alpha halved.
        EXPECT_EQ (halved, opaque) << c.name;
    }
}

} // namespace
} // namespace brevalon
