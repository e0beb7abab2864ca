/*
 * Drives an XYSlider with simulated presses, drags and clicks. It checks the slider's values
 * together with the exact sequence of listener notifications, which Recorder captures as strings.
 * XYSliderBench owns the slider through a unique_ptr so that one test can let a listener delete it
 * mid-gesture. Drag moves are offsets from the press point, and the expected values show 200
 * pixels per full range on each axis, with upward movement raising Y.
 */
#include "controls/XYSlider.h"
#include "tests/gui/ComponentDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace brevalon
{
namespace
{
using test::ComponentDriver;

// Records every notification with the values at that moment.
class Recorder : public XYSlider::Listener
{
public:
    void xySliderValueChanged (XYSlider* s) override
    {
        // The value text follows juce::String's float formatting, so 1.0f appears as 1, which the
        // expected strings match.
        calls.add ("changed " + juce::String (s->getXValue()) + " " + juce::String (s->getYValue()));
    }
    void xySliderDragStarted (XYSlider*) override { calls.add ("started"); }
    void xySliderDragEnded (XYSlider*) override { calls.add ("ended"); }

    juce::StringArray calls;
};

struct XYSliderBench
{
    XYSliderBench()
    {
        slider->setSize (366, 142);
        slider->addListener (&recorder);
    }

    // Held by pointer so a listener can reset it and destroy the control during a gesture.
    std::unique_ptr<XYSlider> slider = std::make_unique<XYSlider>();
    Recorder recorder;
};

// The middle of the 366 × 142 slider; every gesture starts here.
const juce::Point<int> centre{ 183, 71 };

TEST (XYSlider, DragsRelativelyAtTwoHundredPixelsPerRange)
{
    XYSliderBench bench;
    bench.slider->setXYValues (0.2f, 0.5f);
    ComponentDriver driver (*bench.slider);

    // Starting from 0.2, 0.5, the move 40 right and 10 up gives 0.2 + 40/200 = 0.4 and 0.5 +
    // 10/200 = 0.55. The second move is also measured from the press point, giving 0.7 and 0.75.
    driver.drag (centre, { { 40, -10 }, { 100, -50 } });

    EXPECT_EQ (bench.slider->getXValue(), 0.7f);
    EXPECT_EQ (bench.slider->getYValue(), 0.75f);
    EXPECT_EQ (bench.recorder.calls, juce::StringArray ("started", "changed 0.4 0.55", "changed 0.7 0.75", "ended"));
}

TEST (XYSlider, ClampsAndStillNotifiesEveryMove)
{
    XYSliderBench bench;
    bench.slider->setXYValues (0.5f, 0.5f);
    ComponentDriver driver (*bench.slider);
    std::vector<juce::Point<int>> moves;
    for (int x = 10; x <= 300; x += 10)
        moves.push_back ({ x, 0 });

    driver.drag (centre, moves);

    EXPECT_EQ (bench.slider->getXValue(), 1.0f);
    EXPECT_EQ (bench.slider->getYValue(), 0.5f);
    // 30 moves, the last 20 of them beyond the end.
    EXPECT_EQ (bench.recorder.calls.size(), 32);
    // calls[30] is the thirtieth change, after the started entry, and it still reads the clamped
    // 1.
    EXPECT_EQ (bench.recorder.calls[31 - 1], "changed 1 0.5");
}

TEST (XYSlider, AltClickResetsThenStartsADrag)
{
    XYSliderBench bench;
    bench.slider->setDefaultValues (0.25f, 0.75f);
    bench.slider->setXYValues (0.9f, 0.1f);
    ComponentDriver driver (*bench.slider);

    driver.click (centre, juce::ModifierKeys (juce::ModifierKeys::altModifier));

    EXPECT_EQ (bench.slider->getXValue(), 0.25f);
    EXPECT_EQ (bench.slider->getYValue(), 0.75f);
    // The reset's change comes before started, so it is reported outside the drag gesture that the
    // alt-click then begins.
    EXPECT_EQ (bench.recorder.calls, juce::StringArray ("changed 0.25 0.75", "started", "ended"));
}

TEST (XYSlider, DoubleClickResetsWithoutAGestureOfItsOwn)
{
    XYSliderBench bench;
    bench.slider->setDefaultValues (0.25f, 0.75f);
    bench.slider->setXYValues (0.9f, 0.1f);
    ComponentDriver driver (*bench.slider);

    driver.doubleClick (centre);

    EXPECT_EQ (bench.slider->getXValue(), 0.25f);
    // Each of the two clicks makes an empty gesture. The reset is reported only after the second
    // one, with no started or ended of its own.
    EXPECT_EQ (bench.recorder.calls, juce::StringArray ("started", "ended", "started", "ended", "changed 0.25 0.75"));
}

TEST (XYSlider, DisabledAxisStaysButIsClamped)
{
    XYSliderBench bench;
    bench.slider->setXEnabled (false);
    bench.slider->setXYValues (1.5f, 0.5f);
    ComponentDriver driver (*bench.slider);

    driver.drag (centre, { { 100, -20 } });

    // X was set to 1.5 while disabled and reads back clamped to 1; the 100-pixel drag leaves it,
    // while Y moves by 20/200 = 0.1.
    EXPECT_EQ (bench.slider->getXValue(), 1.0f);
    EXPECT_EQ (bench.slider->getYValue(), 0.6f);
}

// Deletes the control in its callback, as an owner closing the window might.
class Deleter : public XYSlider::Listener
{
public:
    explicit Deleter (std::unique_ptr<XYSlider>& owned)
        : slider (owned)
    {
    }
    void xySliderValueChanged (XYSlider*) override {}
    // Destroys the slider through the owner's pointer while the slider is still notifying.
    void xySliderDragStarted (XYSlider*) override { slider.reset(); }

private:
    std::unique_ptr<XYSlider>& slider;
};

TEST (XYSlider, AListenerThatDeletesTheControlEndsTheWalk)
{
    XYSliderBench bench; // its recorder is the first listener, so the walk reaches it last
    Deleter deleter (bench.slider);
    bench.slider->addListener (&deleter);
    bench.slider->addListener (&deleter); // registered once only
    ComponentDriver driver (*bench.slider);

    driver.press (centre);
    driver.release();

    EXPECT_EQ (bench.slider, nullptr);
    // The recorder comes after the deleter in the walk, yet it never hears even started, so
    // notification stops once the control is gone.
    EXPECT_TRUE (bench.recorder.calls.isEmpty()) << bench.recorder.calls.joinIntoString (", ");
}

} // namespace
} // namespace brevalon
