/*
 * Tests of the processor's four parameters: their definitions, the default preset loaded at
 * construction, and how each value reaches the DSP engine. Values reach the engine when pending
 * changes are applied in processBlock, applyPendingChanges or prepareToPlay. The tests also cover
 * the audio and editor change flags that mark what changed. Values are set as normalised floats, a
 * block of silence applies them, and the engine's design values are read back.
 */
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "processor/dsp/FirDesign.h"
#include "tests/support/ChangeFlags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace brevalon;

namespace
{
using Processor = QuillfenTemplateAudioProcessor;

// Runs one block of silence so that pending changes are applied.
void runBlock (Processor& processor)
{
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

} // namespace

TEST (ProcessorParameters, TheFourParametersInIndexOrder)
{
    const struct
    {
        int index;
        const char *id, *name, *unit;
        double minimum, maximum, defaultValue;
        int decimals;
        std::uint32_t options;
        const char* textAtDefault;
    } table[] = {
        { Processor::freqParam, "freqParam", "Frequency", "Hz", 20000.0, 25000.0, 21000.0, 1, Parameter::rateDependent, "21.0 kHz" },
        { Processor::slopeParam, "slopeParam", "Slope", "%", 0.0, 100.0, 100.0, 1, 0, "100.0 %" },
        { Processor::mixParam, "mixParam", "Mix", "%", 0.0, 100.0, 100.0, 1, 0, "100.0 %" },
        { Processor::bypassParam, "bypassParam", "Bypass", "", 0.0, 1.0, 0.0, 0, 0, "Off" },
    };

    // createParameters is static, so the definitions are checked without a processor. Only the
    // frequency carries rateDependent.
    const auto manager = Processor::createParameters();
    EXPECT_EQ (manager->getCount(), 4);
    EXPECT_TRUE (manager->isComplete());
    for (const auto& row : table)
    {
        const auto* parameter = manager->getParameterAt (row.index);
        EXPECT_EQ (parameter->getId(), row.id);
        EXPECT_EQ (parameter->getName(), row.name) << row.id;
        EXPECT_EQ (parameter->getUnit(), row.unit) << row.id;
        EXPECT_EQ (parameter->getMinimum(), row.minimum) << row.id;
        EXPECT_EQ (parameter->getMaximum(), row.maximum) << row.id;
        EXPECT_EQ (parameter->getDefault(), row.defaultValue) << row.id;
        EXPECT_EQ (parameter->getDecimals(), row.decimals) << row.id;
        EXPECT_EQ (parameter->getOptions(), row.options) << row.id;
        EXPECT_EQ (parameter->textWithUnitForPlain (parameter->getDefault()), row.textAtDefault) << row.id;
    }
    // Index 4, one past the list, yields an object whose id is "invalid", since its getId is
    // called without a null check.
    EXPECT_EQ (manager->getParameterAt (Processor::bypassParam)->getMaximumText(), "On");
    EXPECT_EQ (manager->getParameterAt (4)->getId(), "invalid");
}

TEST (ProcessorParameters, ConstructionLoadsTheDefaultPresetAndMarksEveryParameter)
{
    Processor processor;
    auto& manager = processor.getParamManager();
    // Construction loads the default preset, whose slope of 75 differs from the parameter's own
    // default of 100 in the table above.
    EXPECT_EQ (manager.getParameterAt (Processor::freqParam)->getValue(), 21000.0);
    EXPECT_DOUBLE_EQ (manager.getParameterAt (Processor::slopeParam)->getValue(), 75.0);
    EXPECT_DOUBLE_EQ (manager.getParameterAt (Processor::mixParam)->getValue(), 100.0);
    EXPECT_FALSE (manager.getParameterAt (Processor::bypassParam)->getBoolValue());
    for (int i = 0; i < Processor::numParameters; ++i)
        EXPECT_TRUE (manager.getParameterAt (i)->hasChangeFlags (Parameter::audioFlag | Parameter::editorFlag)) << i;
}

// parameterChanged reads the frequency as its rounded plain value, slope and mix as their
// normalised floats widened to double, the mix's maximum from its plain value, and bypass as a switch.
TEST (ProcessorParameters, TheEngineReceivesTheValuesAsProcessingReadsThem)
{
    Processor processor;
    processor.prepareToPlay (96000.0, 32);
    auto& manager = processor.getParamManager();
    auto* frequency = manager.getParameterAt (Processor::freqParam);
    auto* slope = manager.getParameterAt (Processor::slopeParam);
    auto* mix = manager.getParameterAt (Processor::mixParam);
    auto* bypass = manager.getParameterAt (Processor::bypassParam);

    // 21500.04 is rounded to one decimal, so the engine designs for 21500.0.
    frequency->setNormalised (frequency->plainToNormalised (21500.04));
    slope->setNormalised (0.3f);
    mix->setNormalised (0.999f);
    bypass->setNormalised (0.6f);
    runBlock (processor);

    EXPECT_EQ (processor.getEngine().getDesignCorner(), 21500.0);
    // The slope reaches the engine as the float 0.3f widened to double, not as the double 0.3.
    EXPECT_EQ (processor.getEngine().getDesignSlope(), static_cast<double> (0.3f));
    // Dry gain is 10^(−4 × mix). For 0.999f this is 10^−3.996, about 1.0093e-4, checked to within
    // 1e-15.
    EXPECT_NEAR (processor.getEngine().getDryGain(), std::pow (10.0, static_cast<double> (0.999f) * -4.0), 1e-15);
    EXPECT_TRUE (processor.getEngine().isBypassed());

    // At mix 1 the formula would give 1e-4, but the engine must get exactly zero. A bypass value
    // of 0.4 is below the switch point.
    mix->setNormalised (1.0f);
    bypass->setNormalised (0.4f);
    runBlock (processor);
    EXPECT_EQ (processor.getEngine().getDryGain(), 0.0) << "at its maximum the mix has no dry path";
    EXPECT_FALSE (processor.getEngine().isBypassed());
}

// What the frequency's text shows is the corner the filter is designed for: the engine's taps
// are those of a design for the shown value, also for typed values exactly halfway between two
// 0.1 kHz steps, and for values just beside those.
TEST (ProcessorParameters, TheShownFrequencyIsTheDesignedCorner)
{
    // The list holds halfway ties typed in kHz and Hz, their near neighbours, and the range ends.
    // It adds 40 random values with two decimals from a fixed seed, so the list is the same on
    // every run, plus every tie from 20050 to 24950 Hz in 100 Hz steps.
    juce::StringArray typed{ "21.05", "21.15", "22.45", "24.95", "20.05", "21.0499", "21.0501", "23456.7", "20", "25" };
    std::mt19937 random (3);
    std::uniform_real_distribution<double> anywhere (20000.0, 25000.0);
    for (int i = 0; i < 40; ++i)
        typed.add (juce::String (anywhere (random), 2));
    for (int tie = 20050; tie < 25000; tie += 100)
        typed.add (juce::String (tie));

    // Two sample rates, since the design takes the rate as an input.
    for (const double rate : { 96000.0, 352800.0 })
    {
        Processor processor;
        processor.prepareToPlay (rate, 32);
        auto* frequency = processor.getParamManager().getParameterAt (Processor::freqParam);
        for (const auto& text : typed)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, typed " << text);
            double value = 0.0;
            ASSERT_TRUE (frequency->parsePlain (text, value));
            frequency->setNormalised (frequency->plainToNormalised (value));
            runBlock (processor);

            // The shown text is parsed back to Hz. For example, "21.1 kHz" reads as 21100, and the
            // engine's taps must be those designed for 21100.
            const auto shown = frequency->getTextWithUnit();
            double shownHz = 0.0;
            ASSERT_TRUE (frequency->parsePlain (shown, shownHz)) << shown;
            const auto& engine = processor.getEngine();
            // A fresh design with the engine's own slope and rate is compared byte for byte with
            // memcmp, so the taps must be identical, not merely close.
            const auto expected = designLowpass (shownHz, engine.getDesignSlope(), rate);
            ASSERT_EQ (engine.getTapCount(), expected.count) << shown;
            EXPECT_EQ (std::memcmp (engine.getTaps(), expected.coefficients.data(), sizeof (double) * (size_t)expected.count), 0) << shown;
        }
    }
}

TEST (ProcessorParameters, ConvenienceSettersGoThroughTheParameters)
{
    Processor processor;
    // Flags are cleared first, so any editor flags found at the end come from these setters.
    test::clearAllFlags (processor.getParamManager());
    auto& manager = processor.getParamManager();

    // 30000 Hz lies above the range and clamps to normalised 1.
    processor.setFrequencyHz (30000.0);
    EXPECT_EQ (manager.getParameterAt (Processor::freqParam)->getNormalised(), 1.0f);
    processor.setFrequencyHz (22222.22);
    // Hz values keep one decimal, so 22222.22 reads back as 22222.2.
    EXPECT_EQ (processor.getFrequencyHz(), 22222.2);
    processor.setSlope (0.4);
    EXPECT_EQ (manager.getParameterAt (Processor::slopeParam)->getNormalised(), 0.4f);
    // A NaN mix lands on 0.
    processor.setMix (std::nan (""));
    EXPECT_EQ (processor.getMix(), 0.0);
    processor.setBypass (true);
    EXPECT_TRUE (manager.getParameterAt (Processor::bypassParam)->getBoolValue());

    for (int i = 0; i < Processor::numParameters; ++i)
        EXPECT_TRUE (manager.getParameterAt (i)->hasChangeFlags (Parameter::editorFlag)) << "the editor learns of it too: " << i;
}

TEST (ProcessorParameters, PendingChangesTakeOnlyTheAudioFlag)
{
    Processor processor;
    processor.prepareToPlay (96000.0, 32);
    auto* slope = processor.getParamManager().getParameterAt (Processor::slopeParam);
    test::clearAllFlags (processor.getParamManager());

    slope->setNormalised (0.1f);
    // applyPendingChanges passes the new slope to the engine and takes only the audio flag,
    // leaving the editor flag set.
    processor.applyPendingChanges();
    EXPECT_EQ (processor.getEngine().getDesignSlope(), static_cast<double> (0.1f));
    EXPECT_FALSE (slope->hasChangeFlags (Parameter::audioFlag));
    EXPECT_TRUE (slope->hasChangeFlags (Parameter::editorFlag));
}

TEST (ProcessorParameters, OnlyANewRateMarksTheFrequency)
{
    Processor processor;
    processor.prepareToPlay (96000.0, 32);
    auto& manager = processor.getParamManager();
    test::clearAllFlags (processor.getParamManager());

    // Same rate with only the block size changed: no parameter gets a flag.
    processor.prepareToPlay (96000.0, 64);
    for (int i = 0; i < Processor::numParameters; ++i)
        EXPECT_FALSE (manager.getParameterAt (i)->hasChangeFlags (Parameter::allFlags)) << "same rate: " << i;

    // The pass in prepareToPlay takes the audio flag; the editor's flag shows the mark.
    processor.prepareToPlay (192000.0, 64);
    EXPECT_TRUE (manager.getParameterAt (Processor::freqParam)->hasChangeFlags (Parameter::editorFlag));
    EXPECT_FALSE (manager.getParameterAt (Processor::freqParam)->hasChangeFlags (Parameter::audioFlag));
    // Only the rate-dependent frequency is marked. The other three parameters stay clear, and the
    // engine now designs at the new rate.
    for (const int other : { Processor::slopeParam, Processor::mixParam, Processor::bypassParam })
        EXPECT_FALSE (manager.getParameterAt (other)->hasChangeFlags (Parameter::allFlags)) << other;
    EXPECT_EQ (processor.getEngine().getDesignRate(), 192000.0);
}

TEST (ProcessorParameters, IndicesOutsideTheListChangeNothing)
{
    Processor processor;
    processor.prepareToPlay (96000.0, 32);
    const double corner = processor.getEngine().getDesignCorner();
    const double dry = processor.getEngine().getDryGain();
    // -1 lies below the list, 4 just past it and 99 far beyond it. parameterChanged must ignore
    // each of them, and the object returned for indices outside the list keeps normalised 0
    // despite setNormalised.
    for (const int index : { -1, 4, 99 })
    {
        processor.getParamManager().getParameterAt (index)->setNormalised (0.9f);
        processor.parameterChanged (index);
    }
    EXPECT_EQ (processor.getEngine().getDesignCorner(), corner);
    EXPECT_EQ (processor.getEngine().getDryGain(), dry);
    EXPECT_EQ (processor.getParamManager().getParameterAt (4)->getNormalised(), 0.0f);
}
