/*
 * Tests the settings overlay, which switches between velocity and linear slider modes and holds a
 * mouse sensitivity that can only be changed in linear mode. SettingsBench fills the overlay
 * through setValues before any click. This lets the tests tell shown values from sent ones:
 * setValues sends nothing, while each mode click and each slider step sends one action message to
 * the recorder. In velocity mode the slider is disabled and drawn at greyedOpacity, and its
 * heading fades with it. The static helpers that format the latency and sample-rate lines are
 * tested without a bench.
 */
#include "overlays/SettingsOverlay.h"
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
using test::sentAction;

struct SettingsBench
{
    // The defaults of 45 samples at 96000 Hz give the latency line "45 samples (0.469 ms)".
    SettingsBench (int sliderMode, int sensitivity, int latency = 45, double sampleRate = 96000.0)
    {
        overlay.setValues (sliderMode, sensitivity, latency, sampleRate);
    }

    void click (juce::Component& component)
    {
        // Converts the component's centre from its own space into the overlay's. This is needed
        // for the buttons nested inside the slider, whose bounds are relative to the slider.
        driver.click (overlay.getLocalPoint (&component, component.getLocalBounds().getCentre()));
        ComponentDriver::deliverPendingMessages();
    }

    juce::Button& sliderButton (const juce::String& text)
    {
        // The slider's step buttons are found among its children by their text, "+" or "-".
        for (auto* child : overlay.getSensitivitySlider().getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return *button;
        // When no button matches, the test is marked failed but goes on, since a reference must
        // still be returned; the close button fills that role.
        ADD_FAILURE() << "no slider button " << text;
        return overlay.getCloseButton();
    }

    SettingsOverlay overlay{ "SETTINGS" };
    test::StandInEditor editor{ overlay };
    OverlayMessageRecorder recorder{ overlay };
    ComponentDriver driver{ editor };
};

void expectSliderLive (SettingsOverlay& overlay, bool live)
{
    // A greyed slider must be both disabled and faded. Checking only one would miss a slider that
    // looks greyed yet still takes clicks.
    EXPECT_EQ (overlay.getSensitivitySlider().isEnabled(), live);
    // The component keeps its opacity in eight bits.
    EXPECT_NEAR (overlay.getSensitivitySlider().getAlpha(), live ? 1.0f : SettingsOverlay::greyedOpacity, 1.0f / 255.0f);
}

TEST (SettingsOverlay, SetValuesShowsTheModeWithoutSendingAnything)
{
    for (const int mode : { 0, 1 })
    {
        SettingsBench bench (mode, 137);
        // Pending messages are delivered first, so anything setValues posted would reach the
        // recorder before the check for an empty list.
        ComponentDriver::deliverPendingMessages();
        EXPECT_EQ (bench.overlay.isLinearModeOn(), mode == 1);
        EXPECT_EQ (bench.overlay.getVelocityButton().getToggleState(), mode == 0);
        EXPECT_EQ (bench.overlay.getSensitivity(), 137);
        expectSliderLive (bench.overlay, mode == 1);
        EXPECT_TRUE (bench.recorder.messages.isEmpty()) << bench.recorder.messages.joinIntoString (", ");
    }
}

TEST (SettingsOverlay, ModeButtonsSendTheModeOnceAndSwitchTheSliderAtOnce)
{
    SettingsBench bench (0, 100);
    expectSliderLive (bench.overlay, false);

    struct Step
    {
        bool clickLinear;
        bool linearAfterwards;
    };
    // To linear, linear again (stays on), back to velocity.
    for (const auto step : { Step{ true, true }, Step{ true, true }, Step{ false, false } })
    {
        // Cleared before each step, so only that click's messages are compared.
        bench.recorder.messages.clear();
        bench.click (step.clickLinear ? bench.overlay.getLinearButton() : bench.overlay.getVelocityButton());
        // Exactly one message per click, even when the clicked mode is already on, as the second
        // step shows.
        EXPECT_EQ (bench.recorder.messages, juce::StringArray (sentAction (overlayActions::sliderModeChanged)));
        EXPECT_EQ (bench.overlay.isLinearModeOn(), step.linearAfterwards);
        // The velocity button's toggle is always the opposite of linear mode.
        EXPECT_NE (bench.overlay.getVelocityButton().getToggleState(), step.linearAfterwards);
        expectSliderLive (bench.overlay, step.linearAfterwards);
    }
}

TEST (SettingsOverlay, TheGreyedSliderIgnoresClicksAndTheLiveOneReports)
{
    SettingsBench bench (0, 100);
    // In velocity mode the slider is disabled, so "+" changes nothing and sends nothing.
    bench.click (bench.sliderButton ("+"));
    EXPECT_EQ (bench.overlay.getSensitivity(), 100);
    EXPECT_TRUE (bench.recorder.messages.isEmpty());

    bench.click (bench.overlay.getLinearButton());
    // The mode change's own message is cleared, so only the slider steps are counted.
    bench.recorder.messages.clear();
    bench.click (bench.sliderButton ("+"));
    bench.click (bench.sliderButton ("+"));
    bench.click (bench.sliderButton ("-"));
    // "+", "+", "-" from 100 gives 101, with one message for each step.
    EXPECT_EQ (bench.overlay.getSensitivity(), 101);
    const auto moved = sentAction (overlayActions::mouseSensitivityChanged);
    EXPECT_EQ (bench.recorder.messages, juce::StringArray (moved, moved, moved));
}

TEST (SettingsOverlay, TheSensitivityStaysWithin1And200)
{
    // At each end a step outward is clamped: 200 plus one stays 200, and 1 minus one stays 1. Mode
    // 1 keeps the slider live.
    for (const auto& [start, button, expected] : { std::tuple{ 200, "+", 200 }, std::tuple{ 1, "-", 1 } })
    {
        SettingsBench bench (1, start);
        bench.click (bench.sliderButton (button));
        EXPECT_EQ (bench.overlay.getSensitivity(), expected);
    }
}

// The value box and the buttons cover the whole slider: the tooltip window shows the tooltip of
// whichever of them lies under the pointer, so each must carry it.
TEST (SettingsOverlay, TheSensitivityTooltipShowsOverTheWholeSlider)
{
    SettingsBench bench (1, 100);
    auto& slider = bench.overlay.getSensitivitySlider();
    // At least the value box and the two step buttons must be present, or the loop below would
    // prove little.
    ASSERT_GE (slider.getNumChildComponents(), 3) << "value box and two buttons";
    for (auto* child : slider.getChildren())
    {
        // Takes each child's centre in editor coordinates and asks the editor which component is
        // topmost there. That component, not the slider, is the one that supplies the tooltip.
        const auto centre = bench.editor.getLocalPoint (child, child->getLocalBounds().getCentre());
        auto* client = dynamic_cast<juce::TooltipClient*> (bench.editor.getComponentAt (centre));
        ASSERT_NE (client, nullptr) << centre.toString();
        // Compared exactly as the overlay spells it.
        EXPECT_EQ (client->getTooltip(), "Linear mode mouse sensivity.") << centre.toString();
    }
}

TEST (SettingsOverlay, LatencyAndSampleRateLines)
{
    struct LineCase
    {
        int latency;
        double sampleRate;
        const char* latencyLine;
        const char* sampleRateLine;
    };
    // The milliseconds are latency / sampleRate * 1000 to three decimals. For example, 45 / 96000
    // = 0.46875 gives 0.469, and 90 / 192000 gives the same. 400 / 88200 = 4.5351 gives 4.535, and
    // 1 / 88200 = 0.01134 gives 0.011.
    const LineCase cases[] = {
        { 45, 96000.0, "Processing-latency: 45 samples (0.469 ms)", "I/O Sample-Rate: 96000 Hz" },
        { 0, 44100.0, "Processing-latency: 0 samples (0.000 ms)", "I/O Sample-Rate: 44100 Hz" },
        { 90, 192000.0, "Processing-latency: 90 samples (0.469 ms)", "I/O Sample-Rate: 192000 Hz" },
        // 0.3125 ms: a half at the fourth decimal rounds up.
        { 30, 96000.0, "Processing-latency: 30 samples (0.313 ms)", "I/O Sample-Rate: 96000 Hz" },
        { 1, 88200.0, "Processing-latency: 1 samples (0.011 ms)", "I/O Sample-Rate: 88200 Hz" },
        { 400, 88200.0, "Processing-latency: 400 samples (4.535 ms)", "I/O Sample-Rate: 88200 Hz" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (SettingsOverlay::latencyLine (c.latency, c.sampleRate), c.latencyLine);
        EXPECT_EQ (SettingsOverlay::sampleRateLine (c.sampleRate), c.sampleRateLine);
    }
}

TEST (SettingsOverlay, LaysOutTheModeButtonsAndTheSlider)
{
    SettingsBench bench (1, 100);
    EXPECT_EQ (bench.overlay.getContentBounds().getPosition(), juce::Point<int> (67, 50));
    EXPECT_EQ (bench.overlay.getVelocityButton().getBounds(), juce::Rectangle<int> (67, 84, 110, 22));
    EXPECT_EQ (bench.overlay.getLinearButton().getBounds(), juce::Rectangle<int> (177, 84, 110, 22));
    EXPECT_EQ (bench.overlay.getSensitivitySlider().getBounds(), juce::Rectangle<int> (67, 133, 80, 18));
    // The value text is the whole number followed by a percent sign.
    EXPECT_EQ (bench.overlay.getSensitivitySlider().getTextFromValue (137.0), "137%");
}

TEST (SettingsOverlay, TheSensitivityHeadingFadesWithTheSlider)
{
    // The heading's row: (cx, d + 44, cw, 22) with d = cy + 16, cy = 50.
    const juce::Rectangle<int> headingRow (67, 110, 272, 22);
    // Dark means a brightness below 0.3. Black text over the panel passes, while the faded heading
    // does not.
    const auto dark = [] (juce::Colour c) { return c.getBrightness() < 0.3f; };
    int darkPixels[2] = {};
    for (const int mode : { 0, 1 })
    {
        SettingsBench bench (mode, 100);
        // Renders each mode's editor and counts the dark pixels inside the heading row only.
        darkPixels[mode] = test::countPixels (test::renderComponent (bench.editor), dark, headingRow);
    }
    EXPECT_EQ (darkPixels[0], 0) << "one-third-opaque black over the panel";
    EXPECT_GT (darkPixels[1], 100) << "black text";

    // Switching to linear brings it back at once.
    SettingsBench bench (0, 100);
    bench.click (bench.overlay.getLinearButton());
    // After the click, the heading must be exactly as dark as in a bench started in linear mode,
    // so it returns to full opacity at once.
    EXPECT_EQ (test::countPixels (test::renderComponent (bench.editor), dark, headingRow), darkPixels[1]);
}

TEST (SettingsOverlay, Screenshots)
{
    {
        // One image per mode, each with different latency and sample-rate lines.
        SettingsBench bench (0, 100, 45, 96000.0);
        EXPECT_TRUE (test::saveScreenshot (bench.editor, "settings_overlay_velocity").existsAsFile());
    }
    {
        SettingsBench bench (1, 150, 0, 44100.0);
        EXPECT_TRUE (test::saveScreenshot (bench.editor, "settings_overlay_linear").existsAsFile());
    }
}

} // namespace
} // namespace brevalon
