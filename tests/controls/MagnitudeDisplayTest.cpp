#include "controls/MagnitudeDisplay.h"
#include "controls/ResponseCurve.h"
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "tests/gui/ComponentDriver.h"
#include "tests/gui/EditorBench.h"
#include "tests/gui/Screenshot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brevalon
{
namespace
{
using Processor = QuillfenTemplateAudioProcessor;

// The display at its size in the product editor, fed as the editor feeds it from a real
// processor: the response sampled at up to 180 frequencies after each (re)design.
struct FedDisplay
{
    FedDisplay()
    {
        display.setSize (366, 142);
        display.setVisible (true);
    }

    void prepareAndFeed (double sampleRate)
    {
        processor.prepareToPlay (sampleRate, 512);
        curve.update (sampleRate, [this] (double hz) { return processor.responseAt (hz); });
        display.setSampleRate (sampleRate);
        display.setCurve (curve.getFrequencies(), curve.getLevels(), curve.getCount());
        display.setMarkerFrequency (processor.getFrequencyHz());
    }

    Processor processor{ SharedFolder(), Processor::Settings::inMemory };
    ResponseCurve curve;
    MagnitudeDisplay display;
};

// Components keep their opacity in eight bits.
constexpr float alphaResolution = 1.0f / 255.0f;

bool isTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

//==============================================================================
struct LabelCase
{
    double sampleRate;
    juce::StringArray labels;
};

class FrequencyLabels : public testing::TestWithParam<LabelCase>
{
};

TEST_P (FrequencyLabels, FollowTheRate)
{
    FedDisplay fed;
    const double levels[] = { 0.0, 0.0, 0.0 };
    const double frequencies[] = { 10000.0, 11000.0, 12000.0 };
    fed.display.setSampleRate (GetParam().sampleRate);
    fed.display.setCurve (frequencies, levels, 3);

    juce::StringArray labels;
    for (double frequency : fed.display.getBackground().getLabelledFrequencies())
        labels.add (MagnitudeDisplayBackground::labelFor (frequency));

    EXPECT_EQ (labels, GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P (MagnitudeDisplay, FrequencyLabels,
                          testing::Values (LabelCase{ 44100.0, { "10k", "20k" } }, LabelCase{ 88200.0, { "10k", "20k", "30k", "40k" } },
                                           LabelCase{ 96000.0, { "10k", "20k", "30k", "40k" } },
                                           LabelCase{ 192000.0, { "10k", "20k", "50k" } },
                                           LabelCase{ 384000.0, { "10k", "20k", "50k", "100k" } }));

TEST (MagnitudeDisplay, AxisRunsFromTenKilohertzToNyquist)
{
    EXPECT_EQ (frequencyToColumn (10000.0, 344, 48000.0f), 0);
    EXPECT_EQ (frequencyToColumn (48000.0, 344, 48000.0f), 344);
    // log10 (2) / log10 (4.8) of the width.
    EXPECT_EQ (frequencyToColumn (20000.0, 344, 48000.0f), (int)(344.0 * std::log10 (2.0) / std::log10 (4.8)));
}

//==============================================================================
// The test's own reading of the display's frequency axis: 10 kHz at x = 0, half the rate at the
// plot's width, logarithmic; a frequency f is drawn centred on column X(f) - 0.5.
double axisX (double frequency, int width, double sampleRate)
{
    return width * std::log10 (frequency / 10000.0) / std::log10 (sampleRate / 2.0 / 10000.0);
}

int axisColumn (double frequency, int width, double sampleRate)
{
    return (int)axisX (frequency, width, sampleRate);
}

double frequencyAtX (double x, int width, double sampleRate)
{
    return 10000.0 * std::pow (sampleRate / 2.0 / 10000.0, (x + 0.5) / width);
}

// The x at which the drawn curve first reaches `levelDb` (interpolated between two columns), or
// NaN when it never does.
double crossingX (const MagnitudePlot& plot, double levelDb)
{
    const float y = plot.levelToY (levelDb);
    const auto& points = plot.getCurvePoints();
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i - 1].y < y && points[i].y >= y)
            return points[i - 1].x + (points[i].x - points[i - 1].x) * (y - points[i - 1].y) / (points[i].y - points[i - 1].y);
    return std::nan ("");
}

class CurveByFrequency : public testing::TestWithParam<int>
{
};

// A straight fall in log frequency, from 0 dB at 10 kHz to -90 dB at half the rate: drawn on the
// axis, each column shows the level of its own frequency, however many points the feed has.
TEST_P (CurveByFrequency, PlacesEveryPointAtItsOwnFrequency)
{
    const int count = GetParam();
    const double rate = 96000.0;
    std::vector<double> frequencies ((size_t)count);
    std::vector<double> levels ((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        frequencies[(size_t)i] = ResponseCurve::frequencyOfPoint (i, rate);
        levels[(size_t)i] = -90.0 * std::log10 (frequencies[(size_t)i] / 10000.0) / std::log10 (rate / 2.0 / 10000.0);
    }
    FedDisplay fed;
    fed.display.setSampleRate (rate);
    fed.display.setCurve (frequencies.data(), levels.data(), count);

    const auto& plot = fed.display.getPlot();
    const int width = plot.getWidth();
    const auto& points = plot.getCurvePoints();
    ASSERT_FALSE (points.empty());
    EXPECT_EQ (points.front().x, 0.5f);
    // The curve ends at the last point's place: fewer points cover less of the axis.
    const double lastX = axisX (frequencies.back(), width, rate) - 0.5;
    EXPECT_LE (points.back().x, lastX);
    EXPECT_GT (points.back().x, lastX - 1.0);
    for (const auto& point : points)
    {
        const double frequency = frequencyAtX (point.x, width, rate);
        const double expected = -90.0 * std::log10 (frequency / 10000.0) / std::log10 (rate / 2.0 / 10000.0);
        ASSERT_NEAR (point.y, plot.levelToY (expected), 0.05) << "x " << point.x;
    }
}

INSTANTIATE_TEST_SUITE_P (MagnitudeDisplay, CurveByFrequency, testing::Values (180, 90, 20, 3));

TEST (MagnitudeDisplay, NoPointsLeaveThePlotEmptyWhileTheBackgroundDraws)
{
    FedDisplay fed;
    const double none[ResponseCurve::maxPoints] = {};
    fed.display.setSampleRate (96000.0);
    fed.display.setCurve (none, none, 0);

    EXPECT_TRUE (fed.display.getPlot().getCurvePoints().empty());
    EXPECT_TRUE (isTransparent (test::renderComponent (const_cast<MagnitudePlot&> (fed.display.getPlot()))));
    EXPECT_FALSE (isTransparent (test::renderComponent (const_cast<MagnitudeDisplayBackground&> (fed.display.getBackground()))));
}

TEST (MagnitudeDisplay, BeforeTheFirstFeedOnlyTheDimmedHeaderAndTheMessageShow)
{
    FedDisplay fed;
    EXPECT_TRUE (fed.display.getMessage().isVisible());
    EXPECT_EQ (fed.display.getHeaderAlpha(), 0.3f);
    EXPECT_TRUE (isTransparent (test::renderComponent (const_cast<MagnitudeDisplayBackground&> (fed.display.getBackground()))));
}

//==============================================================================
struct RateCase
{
    double sampleRate;
    bool messageShown;
};

class BandwidthMessage : public testing::TestWithParam<RateCase>
{
};

TEST_P (BandwidthMessage, ShowsOnlyAtRatesTheFilterDoesNotSupport)
{
    const auto& c = GetParam();
    FedDisplay fed;
    fed.display.setSampleRate (96000.0);
    fed.display.setSampleRate (c.sampleRate);

    const float dimmed = c.messageShown ? 0.3f : 1.0f;
    EXPECT_EQ (fed.display.getMessage().isVisible(), c.messageShown);
    EXPECT_EQ (fed.display.getPlot().isVisible(), ! c.messageShown) << "no curve while the filter is off";
    // Above the range the system's bandwidth is anything but close to the audible one.
    EXPECT_EQ (fed.display.getMessage().getFirstLine(),
               c.sampleRate > 384000.0 ? DisplayMessage::rateTooHighText : DisplayMessage::bandwidthText);
    EXPECT_NEAR (fed.display.getBackground().getAlpha(), dimmed, alphaResolution);
    EXPECT_NEAR (fed.display.getPlot().getAlpha(), dimmed, alphaResolution);
    EXPECT_EQ (fed.display.getHeaderAlpha(), dimmed);
    EXPECT_EQ (fed.display.getPlot().getNyquist(), (float)(c.sampleRate / 2.0));
}

INSTANTIATE_TEST_SUITE_P (MagnitudeDisplay, BandwidthMessage,
                          testing::Values (RateCase{ 44100.0, true }, RateCase{ 48000.0, true }, RateCase{ 88199.0, true },
                                           RateCase{ 88200.0, false }, RateCase{ 96000.0, false }, RateCase{ 384000.0, false },
                                           RateCase{ 384001.0, true }, RateCase{ 512000.0, true }, RateCase{ 768000.0, true }));

TEST (MagnitudeDisplay, BypassDimsTheWholeDisplayAndTheHeaderFurther)
{
    FedDisplay fed;
    fed.prepareAndFeed (96000.0);

    fed.display.showBypassed (true);
    EXPECT_NEAR (fed.display.getAlpha(), 0.3f, alphaResolution);
    EXPECT_EQ (fed.display.getHeaderAlpha(), 0.3f);

    fed.display.showBypassed (false);
    EXPECT_EQ (fed.display.getAlpha(), 1.0f);
    EXPECT_EQ (fed.display.getHeaderAlpha(), 1.0f);
}

//==============================================================================
struct ShapeCase
{
    double corner, slope;
};

class CurveOnItsAxis : public testing::TestWithParam<double>
{
};

// Fed from a real processor, the curve crosses -0.1 dB at the corner's column and the marker, and
// every other level at the column of the frequency where the filter has that level.
TEST_P (CurveOnItsAxis, CrossesEachLevelAtItsFrequencysColumn)
{
    const double rate = GetParam();
    for (const auto& shape :
         { ShapeCase{ 21000.0, 0.75 }, ShapeCase{ 20000.0, 1.0 }, ShapeCase{ 25000.0, 0.0 }, ShapeCase{ 23000.0, 0.3 } })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz, corner " << shape.corner << ", slope " << shape.slope);
        FedDisplay fed;
        fed.processor.setFrequencyHz (shape.corner);
        fed.processor.setSlope (shape.slope);
        fed.prepareAndFeed (rate);
        ASSERT_EQ (fed.curve.getCount(), ResponseCurve::maxPoints);
        const auto& plot = fed.display.getPlot();
        const int width = plot.getWidth();

        EXPECT_EQ (plot.getMarkerX(), (float)axisColumn (shape.corner, width, rate) - 0.5f);
        // The shallowest filters fall so slowly that the design's 0.02 dB tolerance moves their
        // -0.1 dB point by several columns; the others cross at the corner's column.
        if (shape.slope >= 0.3)
        {
            EXPECT_NEAR (crossingX (plot, -0.1), axisColumn (shape.corner, width, rate), 1.0);
            EXPECT_NEAR (crossingX (plot, -0.1), plot.getMarkerX(), 1.0);
        }

        for (const double level : { -0.1, -3.0, -20.0, -60.0 })
        {
            // Where the filter itself has that level, by bisection on the processor's response.
            double low = 10000.0;
            double high = rate / 2.0 * 0.999;
            if (20.0 * std::log10 (fed.processor.responseAt (high)) > level)
                continue;
            for (int i = 0; i < 60; ++i)
            {
                const double middle = 0.5 * (low + high);
                (20.0 * std::log10 (fed.processor.responseAt (middle)) > level ? low : high) = middle;
            }
            EXPECT_NEAR (crossingX (plot, level), axisColumn (low, width, rate), 1.0) << level << " dB at " << low << " Hz";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (MagnitudeDisplay, CurveOnItsAxis,
                          testing::Values (88200.0, 96000.0, 100000.0, 176400.0, 192000.0, 250000.0, 352800.0, 384000.0));

class LabelsOnTheirLevels : public testing::TestWithParam<double>
{
};

// Each level label is centred on the height where the plot draws its level, each frequency label
// and grid line on the column where the plot draws its frequency.
TEST_P (LabelsOnTheirLevels, SitWhereThePlotDrawsThem)
{
    const double rate = GetParam();
    FedDisplay fed;
    fed.prepareAndFeed (rate);
    const auto& background = fed.display.getBackground();
    const auto& plot = fed.display.getPlot();

    for (int level = 0; level >= -80; level -= 20)
    {
        const double plotted = (double)plot.getY() + plot.levelToY (level);
        EXPECT_NEAR (background.levelLabelArea (level).toFloat().getCentreY(), plotted, 1.0) << level;
        // The same height read from the layout: the plot is 35 less high than the display and
        // starts 19 down, 0 dB 5 below its top, 90 dB over its height.
        EXPECT_NEAR (plotted, 19.0 + 5.0 - level * (142.0 - 35.0) / 90.0, 0.01) << level;
    }

    const auto labelled = background.getLabelledFrequencies();
    ASSERT_FALSE (labelled.isEmpty());
    for (const double frequency : labelled)
    {
        const double plotted = plot.getX() + axisColumn (frequency, plot.getWidth(), rate) - 0.5;
        EXPECT_NEAR (background.frequencyLabelArea (frequency).toFloat().getCentreX(), plotted, 1.0) << frequency;
        EXPECT_NEAR (background.gridLineArea (frequency).getCentreX(), plotted, 0.01) << frequency;
    }
}

INSTANTIATE_TEST_SUITE_P (MagnitudeDisplay, LabelsOnTheirLevels,
                          testing::Values (44100.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0, 512000.0));

TEST (MagnitudeDisplay, DragsAnywhereOverItsLayers)
{
    FedDisplay fed;
    fed.prepareAndFeed (96000.0);
    fed.display.setXYValues (0.2f, 0.5f);
    test::ComponentDriver driver (fed.display);

    // From the middle of the plot, and from the message area's label corner.
    driver.drag ({ 180, 70 }, { { 20, -10 } });
    driver.drag ({ 5, 130 }, { { 20, -10 } });

    EXPECT_EQ (fed.display.getXValue(), 0.4f);
    EXPECT_EQ (fed.display.getYValue(), 0.6f);
}

//==============================================================================
// Counts repaint requests that reach the display (its own and its layers').
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.add ({ 0, 0, 1 << 16, 1 << 16 });
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::Array<juce::Rectangle<int>> areas;
};

TEST (MagnitudeDisplay, AnIdleDisplayRepaintsNothing)
{
    FedDisplay fed;
    fed.prepareAndFeed (96000.0);
    fed.display.showBypassed (false);
    auto* counter = new RepaintCounter();
    fed.display.setCachedComponentImage (counter);
    test::ComponentDriver driver (fed.display);
    test::ComponentDriver::deliverPendingMessages();
    counter->areas.clear();

    // What the editor's timer passes on every tick while nothing changes.
    fed.display.setSampleRate (96000.0);
    fed.display.setMarkerFrequency (fed.processor.getFrequencyHz());
    fed.display.showBypassed (false);
    test::ComponentDriver::deliverPendingMessages();
    EXPECT_TRUE (counter->areas.isEmpty());

    // A moved marker repaints the plot layer only.
    fed.display.setMarkerFrequency (22000.0);
    ASSERT_FALSE (counter->areas.isEmpty());
    for (auto area : counter->areas)
        EXPECT_TRUE (fed.display.getPlot().getBounds().contains (area)) << area.toString();
}

//==============================================================================
TEST (MagnitudeDisplay, Screenshots)
{
    FedDisplay fed;
    fed.prepareAndFeed (96000.0);
    EXPECT_TRUE (test::saveScreenshot (fed.display, "display-96k-default").existsAsFile());

    fed.processor.setSlope (0.0);
    fed.prepareAndFeed (192000.0);
    EXPECT_EQ (fed.display.getBackground().getLabelledFrequencies().size(), 3);
    EXPECT_TRUE (test::saveScreenshot (fed.display, "display-192k-slope0").existsAsFile());

    // Below the supported rates the filter is off: the message, and no curve.
    fed.prepareAndFeed (44100.0);
    EXPECT_TRUE (fed.display.getMessage().isVisible());
    EXPECT_TRUE (test::saveScreenshot (fed.display, "display-44k-message").existsAsFile());
}

//==============================================================================
// A running instance whose host changes the sample rate: the editor's next tick shows what the
// audio gets, without any parameter moving.
TEST (MagnitudeDisplay, FollowsARateChangeAtTheNextTick)
{
    test::EditorBench bench (96000.0);
    bench.processBlock();
    bench.tick();
    auto& display = bench.editor->getDisplay();
    auto& processor = *bench.processor;
    const auto& plot = display.getPlot();
    ASSERT_TRUE (plot.isVisible());
    EXPECT_FALSE (display.getMessage().isVisible());
    EXPECT_TRUE (test::saveScreenshot (display, "display-rate-96k").existsAsFile());

    const struct
    {
        double rate;
        bool filtered;
        const char* message;
        const char* screenshot;
    } steps[] = {
        { 44100.0, false, DisplayMessage::bandwidthText, "display-rate-switched-to-44k" },
        { 512000.0, false, DisplayMessage::rateTooHighText, "display-rate-switched-to-512k" },
        { 352800.0, true, nullptr, "display-rate-352k" },
        { 48000.0, false, DisplayMessage::bandwidthText, nullptr },
        { 384000.0, true, nullptr, "display-rate-384k" },
        { 768000.0, false, DisplayMessage::rateTooHighText, nullptr },
        { 96000.0, true, nullptr, nullptr },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.rate);
        processor.prepareToPlay (step.rate, 512);
        bench.tick();
        EXPECT_EQ (display.getSampleRate(), step.rate);
        EXPECT_EQ (processor.isFilterActive(), step.filtered);
        EXPECT_EQ (display.getMessage().isVisible(), ! step.filtered);
        EXPECT_EQ (plot.isVisible(), step.filtered);
        if (step.message != nullptr)
        {
            EXPECT_EQ (display.getMessage().getFirstLine(), step.message);
        }
        if (step.filtered)
        {
            // The new rate's curve, at once: all points, ending below the new Nyquist frequency,
            // with the corner where it belongs.
            EXPECT_EQ (bench.editor->getResponseCurve().getCount(), ResponseCurve::maxPoints);
            EXPECT_LT (bench.editor->getResponseCurve().getFrequencies()[ResponseCurve::maxPoints - 1], step.rate / 2.0);
            EXPECT_NEAR (crossingX (plot, -0.1), axisColumn (processor.getFrequencyHz(), plot.getWidth(), step.rate), 1.0);
        }
        if (step.screenshot != nullptr)
        {
            EXPECT_TRUE (test::saveScreenshot (display, step.screenshot).existsAsFile());
        }
    }

    // An idle tick afterwards feeds nothing new.
    EXPECT_FALSE (processor.takeResponseChanged());
}

//==============================================================================
// The distinct colours of row y of `image` between columns `from` and `to`, as runs of equal
// pixels that differ from `reference`: the pixels a line drawn over the reference changed.
struct Run
{
    int length;
    juce::Colour colour;
};

std::vector<Run> changedRuns (const juce::Image& image, const juce::Image& reference, int y, int from, int to)
{
    std::vector<Run> runs;
    for (int x = from; x < to; ++x)
    {
        const auto pixel = image.getPixelAt (x, y);
        if (pixel == reference.getPixelAt (x, y))
            continue;
        if (! runs.empty() && image.getPixelAt (x - 1, y) == pixel && image.getPixelAt (x - 1, y) != reference.getPixelAt (x - 1, y))
            ++runs.back().length;
        else
            runs.push_back ({ 1, pixel });
    }
    return runs;
}

class SharpLines : public testing::TestWithParam<float>
{
};

// The dashed marker and the one-unit grid lines cover whole physical pixels at every editor
// scale: at 150 % two pixels of full colour each, not one and a half blended over three.
TEST_P (SharpLines, CoverWholePixels)
{
    const float scale = GetParam();
    const int expectedWidth = juce::jmax (1, juce::roundToInt (scale));
    FedDisplay fed;
    fed.prepareAndFeed (96000.0);
    const auto snapshot = [&fed, scale] (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, scale); };

    // The marker: the display with and without it (moved below the axis, out of sight).
    const auto withMarker = snapshot (fed.display);
    fed.display.setMarkerFrequency (1000.0);
    const auto withoutMarker = snapshot (fed.display);
    fed.display.setMarkerFrequency (fed.processor.getFrequencyHz());
    const auto& plot = fed.display.getPlot();
    const int markerPixel = juce::roundToInt (((float)plot.getX() + plot.getMarkerX()) * scale);
    int dashRows = 0;
    for (int y = juce::roundToInt ((float)(plot.getY() + 20) * scale); y < juce::roundToInt ((float)(plot.getBottom() - 2) * scale); ++y)
    {
        const auto runs = changedRuns (withMarker, withoutMarker, y, markerPixel - 4, markerPixel + 4);
        if (runs.empty())
            continue;
        ++dashRows;
        ASSERT_EQ (runs.size(), 1u) << "row " << y;
        EXPECT_EQ (runs[0].length, expectedWidth) << "row " << y;
    }
    EXPECT_GT (dashRows, 10);

    // The grid: the background alone draws only labels and grid lines; across the middle of the
    // plot area every line is a run of opaque grid colour.
    auto& background = const_cast<MagnitudeDisplayBackground&> (fed.display.getBackground());
    const auto grid = snapshot (background);
    const juce::Image empty (juce::Image::ARGB, grid.getWidth(), grid.getHeight(), true);
    const auto runs = changedRuns (grid, empty, juce::roundToInt (70 * scale), juce::roundToInt (30 * scale), grid.getWidth());
    ASSERT_EQ (runs.size(), 3u) << "20k, 30k and 40k at 96 kHz";
    for (const auto& run : runs)
    {
        EXPECT_EQ (run.length, expectedWidth);
        EXPECT_EQ (run.colour, juce::Colour (0xFF222222));
    }

    // The display over the editor's panel colour, and the marker's and a grid line's surroundings
    // enlarged four times, pixel for pixel.
    juce::Image shown (juce::Image::ARGB, withMarker.getWidth(), withMarker.getHeight(), true);
    {
        juce::Graphics g (shown);
        g.fillAll (test::screenshotBackdrop);
        g.drawImageAt (withMarker, 0, 0);
    }
    const auto name = "display-96k-scale-" + juce::String (juce::roundToInt (scale * 100));
    EXPECT_TRUE (test::saveImage (shown, name).existsAsFile());
    const auto detail = shown.getClippedImage ({ markerPixel - 40, juce::roundToInt (40 * scale), 60, 30 });
    EXPECT_TRUE (test::saveImage (detail.rescaled (detail.getWidth() * 4, detail.getHeight() * 4, juce::Graphics::lowResamplingQuality),
                                  name + "-detail")
                     .existsAsFile());
}

INSTANTIATE_TEST_SUITE_P (MagnitudeDisplay, SharpLines, testing::Values (1.0f, 1.5f, 2.0f),
                          [] (const testing::TestParamInfo<float>& scale)
                          { return "Percent" + std::to_string (juce::roundToInt (scale.param * 100)); });

} // namespace
} // namespace brevalon
