// The editor under real input: wheel, mouse and keyboard events sent through the X server with
// xdotool (XTest), so the framework's own X11 handling (its wheel scale, X timestamps, keyboard
// focus between windows) is part of what is tested.
#include "overlays/AddUserPresetOverlay.h"
#include "overlays/SettingsOverlay.h"
#include "overlays/SharePresetOverlay.h"
#include "state/ParamManager.h"
#include "state/StateCode.h"
#include "state/StateEngine.h"
#include "tests/gui/EditorBench.h"
#include "tests/gui/RealInput.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{
using test::EditorBench;
using namespace test::realinput;
using Product = QuillfenTemplateAudioProcessor;

constexpr int wheelUp = 4, wheelDown = 5;
// The context menus' rows, separators included: reset, -, save as new, overwrite, delete, -,
// copy, paste, share.
constexpr int saveAsNewRow = 2, shareRow = 8;
const juce::Point<int> presetBoxPoint (130, 14), settingsButtonPoint (365, 14);

class RealInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! isAvailable())
            GTEST_SKIP() << "xdotool is not installed";
        bench = std::make_unique<EditorBench>();
        bench->tick();
        settle();
    }

    Parameter& parameter (int index) { return *bench->processor->getParamManager().getParameterAt (index); }
    QuillfenTemplateAudioProcessorEditor& editor() { return *bench->editor; }
    juce::Point<int> onScreen (juce::Point<int> editorPoint) { return editor().localPointToGlobal (editorPoint); }

    void click (juce::Point<int> editorPoint, int button = 1)
    {
        ASSERT_TRUE (movePointer (onScreen (editorPoint)));
        ASSERT_TRUE (xdotool ({ "click", juce::String (button) }));
    }

    // The pop-up menu on the desktop, once it shows.
    static juce::Component* openMenuWindow (juce::Component& besides)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = desktop.getComponent (i); window != &besides && window->isShowing() &&
                                                         dynamic_cast<juce::TooltipWindow*> (window) == nullptr &&
                                                         window->getNumChildComponents() > shareRow)
                return window;
        return nullptr;
    }

    // Right-clicks the preset box and clicks the menu's row `row`.
    void chooseFromPresetMenu (int row)
    {
        click (presetBoxPoint, 3);
        juce::Component* menu = nullptr;
        ASSERT_TRUE (runUntil ([&] { return (menu = openMenuWindow (*editor().getTopLevelComponent())) != nullptr; }));
        auto rows = menu->getChildren();
        std::sort (rows.begin(), rows.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        ASSERT_GT ((int)rows.size(), row);
        ASSERT_TRUE (movePointer (rows[(size_t)row]->getScreenBounds().getCentre()));
        ASSERT_TRUE (xdotool ({ "click", "1" }));
        ASSERT_TRUE (runUntil ([&] { return editor().getCurrentOverlay() != nullptr; }));
        settle();
    }

    void typeText (const juce::String& text) { ASSERT_TRUE (xdotool ({ "type", "--delay", "20", text })); }
    void pressKeys (const juce::String& keys) { ASSERT_TRUE (xdotool ({ "key", "--delay", "20", keys })); }

    std::unique_ptr<EditorBench> bench;
};

//==============================================================================
struct WheelCase
{
    int parameterIndex;
    int button;
    int notches;
    const char* expectedText;
};

class RealWheel : public RealInput, public ::testing::WithParamInterface<WheelCase>
{
};

// One notch of a real wheel moves two wheel steps (slope and amount: 2 % each), whatever scale
// the framework gives a notch on this platform; notches sent with no delay, within the same
// millisecond, all count.
TEST_P (RealWheel, EveryNotchMovesTwoWheelSteps)
{
    const auto& c = GetParam();
    auto& slider = c.parameterIndex == Product::slopeParam ? editor().getSlopeSlider()
                   : c.parameterIndex == Product::mixParam ? editor().getAmountSlider()
                                                           : editor().getFrequencySlider();
    const auto before = parameter (c.parameterIndex).getTextWithUnit();

    ASSERT_TRUE (movePointer (onScreen (slider.getBounds().getCentre())));
    ASSERT_TRUE (xdotool ({ "click", "--repeat", juce::String (c.notches), "--delay", "0", juce::String (c.button) }));
    runUntil ([&] { return parameter (c.parameterIndex).getTextWithUnit() == c.expectedText; });
    settle();

    EXPECT_EQ (parameter (c.parameterIndex).getTextWithUnit(), c.expectedText) << "from " << before << ", " << c.notches << " notches";
}

INSTANTIATE_TEST_SUITE_P (Editor, RealWheel,
                          ::testing::Values (WheelCase{ Product::slopeParam, wheelDown, 1, "71.0 %" },
                                             WheelCase{ Product::slopeParam, wheelUp, 1, "79.0 %" },
                                             WheelCase{ Product::slopeParam, wheelDown, 6, "51.0 %" },
                                             WheelCase{ Product::mixParam, wheelDown, 3, "88.0 %" },
                                             WheelCase{ Product::freqParam, wheelUp, 2, "21.2 kHz" }));

//==============================================================================
class RealKeyboard : public RealInput, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
        {
            windowManager = std::make_unique<WindowManager>();
            if (! windowManager->isRunning())
                GTEST_SKIP() << "openbox is not installed";
        }
        RealInput::SetUp();
    }

    void TearDown() override
    {
        bench.reset();
        windowManager.reset();
    }

    AddUserPresetOverlay* namingDialog() { return dynamic_cast<AddUserPresetOverlay*> (editor().getCurrentOverlay()); }

    std::unique_ptr<WindowManager> windowManager;
};

// The name field of a dialog just opened from the menu takes typing at once, with no click on it.
TEST_P (RealKeyboard, TypingLandsInAFreshlyOpenedNamingDialog)
{
    chooseFromPresetMenu (saveAsNewRow);
    ASSERT_NE (namingDialog(), nullptr);
    EXPECT_TRUE (namingDialog()->getNameEditor().hasKeyboardFocus (false)) << "the caret shows in the field";

    typeText ("Late Night");
    runUntil ([&] { return namingDialog()->getNameEditor().getText() == "Late Night"; });
    EXPECT_EQ (namingDialog()->getNameEditor().getText(), "Late Night");
    EXPECT_TRUE (namingDialog()->getConfirmButton().isEnabled());

    // Enter acts as the default button: the preset is saved and the dialog closes.
    pressKeys ("Return");
    runUntil ([&] { return editor().getCurrentOverlay() == nullptr; });
    EXPECT_EQ (editor().getCurrentOverlay(), nullptr);
    EXPECT_TRUE (bench->processor->getStateEngine().programNameExists ("Late Night"));
}

// In the naming dialog Ctrl+V pastes into the name field, not a state into the instance; Enter
// with a taken name does nothing; Escape closes without saving.
TEST_P (RealKeyboard, NamingDialogKeysActOnTheDialog)
{
    auto& engine = bench->processor->getStateEngine();
    bench->clipboard->copyText (StateCode::make (engine));
    bench->processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    bench->tick();
    chooseFromPresetMenu (saveAsNewRow);
    ASSERT_NE (namingDialog(), nullptr);

    // The field takes text from the system's clipboard, as every text field does.
    juce::SystemClipboard::copyTextToClipboard ("Default");
    pressKeys ("ctrl+v");
    runUntil ([&] { return namingDialog()->getNameEditor().getText() == "Default"; });
    EXPECT_EQ (namingDialog()->getNameEditor().getText(), "Default");
    EXPECT_FLOAT_EQ (parameter (Product::slopeParam).getNormalised(), 0.25f);

    pressKeys ("Return");
    EXPECT_NE (namingDialog(), nullptr) << "a taken name is refused by Enter as by the button";

    pressKeys ("Escape");
    runUntil ([&] { return editor().getCurrentOverlay() == nullptr; });
    EXPECT_EQ (editor().getCurrentOverlay(), nullptr);
    EXPECT_EQ (engine.firstFreeSlot(), engine.getModel().programs.getFactoryProgramCount()) << "nothing saved";
}

// With the share dialog open, Ctrl+V leaves the instance (and so the code shown) as it is,
// Ctrl+C copies the code shown, Escape closes the dialog.
TEST_P (RealKeyboard, ShareDialogKeysActOnTheDialog)
{
    auto& engine = bench->processor->getStateEngine();
    const auto otherState = StateCode::make (engine);
    bench->processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    bench->tick();
    chooseFromPresetMenu (shareRow);
    auto* share = dynamic_cast<SharePresetOverlay*> (editor().getCurrentOverlay());
    ASSERT_NE (share, nullptr);
    const auto shown = share->getCode();

    bench->clipboard->copyText (otherState);
    pressKeys ("ctrl+v");
    bench->tick();
    EXPECT_FLOAT_EQ (parameter (Product::slopeParam).getNormalised(), 0.25f);
    EXPECT_EQ (StateCode::make (engine), shown) << "the code shown still is the instance's state";

    pressKeys ("ctrl+c");
    EXPECT_EQ (bench->clipboard->getText(), shown);
    EXPECT_EQ (share->getCopyButton().getButtonText(), SharePresetOverlay::copiedText);

    pressKeys ("Escape");
    runUntil ([&] { return editor().getCurrentOverlay() == nullptr; });
    EXPECT_EQ (editor().getCurrentOverlay(), nullptr);
}

// The settings dialog has no text field: Ctrl+V does nothing at all, Escape closes it.
TEST_P (RealKeyboard, SettingsDialogTakesThePasteKeyAndClosesOnEscape)
{
    auto& engine = bench->processor->getStateEngine();
    bench->clipboard->copyText (StateCode::make (engine));
    bench->processor->setParameterFromEditor (Product::slopeParam, 0.25f);
    bench->tick();
    click (settingsButtonPoint);
    ASSERT_TRUE (runUntil ([&] { return dynamic_cast<SettingsOverlay*> (editor().getCurrentOverlay()) != nullptr; }));

    pressKeys ("ctrl+v");
    EXPECT_FLOAT_EQ (parameter (Product::slopeParam).getNormalised(), 0.25f);

    pressKeys ("Escape");
    runUntil ([&] { return editor().getCurrentOverlay() == nullptr; });
    EXPECT_EQ (editor().getCurrentOverlay(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Editor, RealKeyboard, ::testing::Values (false, true),
                          [] (const auto& testCase) { return testCase.param ? "UnderOpenbox" : "WithoutWindowManager"; });

} // namespace
} // namespace brevalon
