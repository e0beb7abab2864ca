/*
 * Tests the product processor end to end: latency and tail per sample rate, the mix-to-dry-gain
 * law, both bypass paths, impulse timing, mono handling, accepted layouts, the locking of the
 * response query, and an audio path that neither allocates nor locks. The render helper feeds a
 * copy of the input through processBlock or processBlockBypassed in host-sized blocks, writing in
 * place through views of the output buffer. isDelayedCopy then checks bit for bit that the output
 * is the input shifted by the latency, with zeros before it. Every test prepares its processor at
 * a rate before rendering, since the latency and the filter design depend on the rate.
 */
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AudioBuffers.h"
#include "tests/support/LockHolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

using namespace brevalon;

namespace
{

using Processor = QuillfenTemplateAudioProcessor;
using test::identical;
using test::makeNoise;

// Selects which entry point render calls: the regular block or the host's bypassed block.
enum class Path
{
    normal,
    hostBypassed
};

// Runs a copy of `input` through the processor in blocks, as a host would.
juce::AudioBuffer<float> render (Processor& processor, const juce::AudioBuffer<float>& input, int blockSize = 256, Path path = Path::normal)
{
    // Processing happens in place on this copy, so the caller's input stays intact for later
    // comparison.
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // A non-owning view into output starting at start; the last block is shortened, e.g. 3000
        // samples in blocks of 256 give 11 full blocks and a final one of 184.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                        std::min (blockSize, output.getNumSamples() - start));
        if (path == Path::normal)
            processor.processBlock (block, midi);
        else
            processor.processBlockBypassed (block, midi);
    }
    return output;
}

bool isDelayedCopy (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input, int delay)
{
    for (int c = 0; c < input.getNumChannels(); ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // Samples before the delay must be silent: with delay 45, sample 44 must be 0 and
            // sample 45 must equal input sample 0.
            const float expected = i >= delay ? input.getSample (c, i - delay) : 0.0f;
            // Compares bit patterns rather than using ==, so a -0.0 would not pass for an expected
            // 0.0.
            if (std::memcmp (&expected, output.getReadPointer (c) + i, sizeof (float)) != 0)
                return false;
        }
    return true;
}

// Counts only the notifications whose details carry latencyChanged; parameter notifications are
// ignored.
struct LatencyChangeCounter : juce::AudioProcessorListener
{
    int latencyChanges = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }
};

} // namespace

TEST (Processor, LatencyAndTailFollowTheRate)
{
    // Rates from 88.2 kHz to 384 kHz report a latency, while 44.1 kHz, 48 kHz and 768 kHz report 0
    // with the filter inactive; the tail equals the latency in seconds, e.g. 45 / 96000 ≈ 0.47 ms.
    const struct
    {
        double rate;
        int latency;
    } cases[] = {
        { 44100, 0 },   { 48000, 0 },    { 88200, 41 },   { 96000, 45 }, { 176400, 82 },
        { 192000, 90 }, { 352800, 165 }, { 384000, 180 }, { 768000, 0 },
    };
    for (const auto& c : cases)
    {
        Processor processor;
        processor.prepareToPlay (c.rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), c.latency) << c.rate;
        EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), c.latency / c.rate) << c.rate;
        EXPECT_EQ (processor.isFilterActive(), c.latency > 0) << c.rate;
    }
}

TEST (Processor, LatencyIsReportedOnlyWhenItChangesAndNeverMovesWithTheShape)
{
    Processor processor;
    LatencyChangeCounter counter;
    processor.addListener (&counter);
    // The latency is 0 until the first prepareToPlay.
    EXPECT_EQ (processor.getLatencySamples(), 0) << "before the first prepare";

    processor.prepareToPlay (96000, 512);
    EXPECT_EQ (counter.latencyChanges, 1);
    // Preparing again at the same rate with a different block size must not notify.
    processor.prepareToPlay (96000, 1024);
    EXPECT_EQ (counter.latencyChanges, 1);

    const auto input = makeNoise (2, 512, 1, 1.0f);
    // All nine frequency and slope combinations keep 45 samples in both the processor and its
    // engine, so shape changes never alter the reported delay.
    for (const double hz : { 20000.0, 22500.0, 25000.0 })
        for (const double slope : { 0.0, 0.5, 1.0 })
        {
            processor.setFrequencyHz (hz);
            processor.setSlope (slope);
            render (processor, input);
            EXPECT_EQ (processor.getLatencySamples(), 45);
            EXPECT_EQ (processor.getEngine().latencySamples(), 45);
        }
    EXPECT_EQ (counter.latencyChanges, 1);

    processor.prepareToPlay (192000, 512);
    EXPECT_EQ (processor.getLatencySamples(), 90);
    processor.prepareToPlay (44100, 512);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // One notification for the first prepare, plus one each for 192 kHz (90) and 44.1 kHz (0).
    EXPECT_EQ (counter.latencyChanges, 3);
    processor.removeListener (&counter);
}

TEST (Processor, AmountLaw)
{
    const struct
    {
        double mix;
        bool atMaximum;
        double dry;
    } cases[] = {
        { 0.0, false, 1.0 }, { 0.25, false, 0.1 }, { 0.5, false, 0.01 }, { 0.75, false, 0.001 }, { 0.99, false, std::pow (10.0, -3.96) },
        { 1.0, true, 0.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (Processor::dryGainForAmount (c.mix, c.atMaximum), c.dry, c.dry * 1e-12) << c.mix;

        Processor processor;
        processor.prepareToPlay (96000, 64);
        processor.setMix (c.mix);
        // A rendered block makes the engine take up the new mix before its gains are read.
        render (processor, makeNoise (2, 64, 2, 1.0f));
        EXPECT_NEAR (processor.getEngine().getDryGain(), c.dry, c.dry * 1e-6) << c.mix;
        EXPECT_DOUBLE_EQ (processor.getEngine().getWetGain(), 1.0 - processor.getEngine().getDryGain());
    }
}

TEST (Processor, FullMixHasNoDryPathAndZeroMixIsTheDelayedInput)
{
    const auto input = makeNoise (2, 3000, 3, 1.0f);

    Processor wet;
    wet.prepareToPlay (96000, 256);
    // Right after prepare the mix is full: no dry signal, unity wet gain.
    EXPECT_EQ (wet.getEngine().getDryGain(), 0.0);
    EXPECT_EQ (wet.getEngine().getWetGain(), 1.0);

    brevalon::FirLowpassEngine reference;
    // A standalone engine designed at 21 kHz and slope 0.75; an identical result shows the
    // processor's default output is exactly this filter with no dry share.
    reference.setFilter (21000.0, 0.75, 96000.0);
    auto expected = input;
    reference.process (expected.getReadPointer (0), expected.getReadPointer (1), expected.getWritePointer (0), expected.getWritePointer (1),
                       expected.getNumSamples(), false);
    EXPECT_TRUE (identical (render (wet, input), expected));

    Processor dry;
    dry.setMix (0.0);
    // A mix set before prepareToPlay survives it; at zero mix the output is the input delayed by
    // 45 samples.
    dry.prepareToPlay (96000, 256);
    EXPECT_TRUE (isDelayedCopy (render (dry, input), input, 45));
}

// Linear phase in every mode: the input comes out exactly the latency later.
TEST (Processor, BypassDelaysTheInputByTheLatency)
{
    const auto input = makeNoise (2, 2000, 4, 1.0f);
    for (const double rate : { 96000.0, 192000.0 })
    {
        Processor parameterBypass;
        // Parameter bypass still delays by the latency (45 at 96 kHz, 90 at 192 kHz), so timing
        // matches the filtered path.
        parameterBypass.setBypass (true);
        parameterBypass.prepareToPlay (rate, 128);
        EXPECT_TRUE (isDelayedCopy (render (parameterBypass, input), input, parameterBypass.getLatencySamples())) << rate;
        EXPECT_FALSE (parameterBypass.isHostBypassed());

        Processor hostBypass;
        hostBypass.prepareToPlay (rate, 128);
        EXPECT_TRUE (isDelayedCopy (render (hostBypass, input, 128, Path::hostBypassed), input, hostBypass.getLatencySamples())) << rate;
        // processBlockBypassed sets the host-bypass state, and the next regular block clears it.
        EXPECT_TRUE (hostBypass.isHostBypassed());
        render (hostBypass, input, 128);
        EXPECT_FALSE (hostBypass.isHostBypassed());
    }
}

TEST (Processor, ImpulseComesOutAtTheLatencyWhenFiltering)
{
    juce::AudioBuffer<float> impulse (2, 400);
    impulse.clear();
    // A unit impulse at sample 100 on channel 0 only; channel 1 must stay exactly silent.
    impulse.setSample (0, 100, 1.0f);

    Processor processor;
    processor.prepareToPlay (96000, 64);
    const auto output = render (processor, impulse, 64);
    // A strict comparison keeps the first sample of largest magnitude.
    int peak = 0;
    for (int i = 0; i < output.getNumSamples(); ++i)
        if (std::abs (output.getSample (0, i)) > std::abs (output.getSample (0, peak)))
            peak = i;
    // 100 + 45 samples of latency.
    EXPECT_EQ (peak, 145);
    EXPECT_EQ (output.getMagnitude (1, 0, output.getNumSamples()), 0.0f);
}

TEST (Processor, ChangesWhileHostBypassedApplyOnTheFirstNormalBlock)
{
    Processor processor;
    processor.prepareToPlay (96000, 64);
    const auto block = makeNoise (2, 64, 5, 1.0f);

    processor.setFrequencyHz (24000.0);
    processor.setSlope (0.2);
    processor.setMix (0.5);
    // Changes made during a host-bypassed block are held: the design stays at 21 kHz and the dry
    // gain at 0.
    render (processor, block, 64, Path::hostBypassed);
    EXPECT_EQ (processor.getEngine().getDesignCorner(), 21000.0);
    EXPECT_EQ (processor.getEngine().getDryGain(), 0.0);

    render (processor, block, 64);
    EXPECT_EQ (processor.getEngine().getDesignCorner(), 24000.0);
    EXPECT_NEAR (processor.getEngine().getDesignSlope(), 0.2, 1e-7);
    // The first regular block applies them all; a mix of 0.5 gives 10^-2 = 0.01.
    EXPECT_NEAR (processor.getEngine().getDryGain(), 0.01, 1e-8);
}

TEST (Processor, MonoBufferIsFilteredAsOneChannel)
{
    const auto mono = makeNoise (1, 3000, 6, 1.0f);
    juce::AudioBuffer<float> stereo (2, mono.getNumSamples());
    stereo.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    stereo.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());

    Processor monoProcessor, stereoProcessor;
    monoProcessor.prepareToPlay (96000, 256);
    stereoProcessor.prepareToPlay (96000, 256);
    const auto monoOut = render (monoProcessor, mono);
    const auto stereoOut = render (stereoProcessor, stereo);
    // A one-channel buffer is filtered exactly like channel 0 of a stereo buffer carrying the same
    // signal, and it is actually changed.
    EXPECT_EQ (std::memcmp (monoOut.getReadPointer (0), stereoOut.getReadPointer (0), sizeof (float) * 3000), 0);
    EXPECT_FALSE (identical (monoOut, mono));
}

TEST (Processor, UnsupportedRatePassesAudioThroughUntouched)
{
    const auto input = makeNoise (2, 2000, 7, 1.0f);
    Processor processor;
    processor.prepareToPlay (44100, 256);
    // At 44.1 kHz the audio passes bit-identical.
    EXPECT_TRUE (identical (render (processor, input), input));
    EXPECT_FALSE (processor.isFilterActive());
    // -1 means no filter design exists to answer from.
    EXPECT_EQ (processor.responseAt (1000.0), -1.0) << "no design has ever been made";

    // Back to a supported rate, the filter works again; leaving it answers a flat response.
    processor.prepareToPlay (96000, 256);
    EXPECT_TRUE (processor.isFilterActive());
    EXPECT_FALSE (identical (render (processor, input), input));
    processor.prepareToPlay (48000, 256);
    // After leaving a supported rate the query answers a flat 1.0 and audio passes through
    // unchanged.
    EXPECT_EQ (processor.responseAt (1000.0), 1.0);
    EXPECT_TRUE (identical (render (processor, input), input));
}

TEST (Processor, OnlyStereoAndMonoLayoutsAreSupported)
{
    Processor processor;
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set in, out;
        bool supported;
    } cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // Only mono→mono and stereo→stereo are accepted.
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported) << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Processor, ResponseQueryWaitsForTheCallbackLock)
{
    Processor processor;
    processor.prepareToPlay (96000, 256);
    // Unity gain at 0 Hz; 50 kHz lies above the 48 kHz Nyquist frequency at this rate and answers
    // -1.
    EXPECT_NEAR (processor.responseAt (0.0), 1.0, 1e-12);
    EXPECT_EQ (processor.responseAt (50000.0), -1.0);

    brevalon::test::LockHolder holder (processor.getCallbackLock());
    auto query = std::async (std::launch::async, [&] { return processor.responseAt (21000.0); });
    // While another holder keeps the callback lock, the query thread stays blocked past 100 ms.
    EXPECT_EQ (query.wait_for (std::chrono::milliseconds (100)), std::future_status::timeout);
    holder.release();
    // After release the query completes; at 21 kHz the gain is about -0.106 dB.
    EXPECT_NEAR (20.0 * std::log10 (query.get()), -0.106, 0.001);
}

// The audio path neither allocates nor takes the callback lock (the host's wrapper holds it),
// also at a rate without a table section, whose redesigns search for the cutoff.
TEST (Processor, ProcessingNeitherAllocatesNorLocks)
{
    Processor processor;
    auto buffer = makeNoise (2, 512, 8, 1.0f);
    juce::MidiBuffer midi;

    for (const double rate : { 352800.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        processor.prepareToPlay (rate, 512);
        // Counts allocations across 50 blocks that sweep the frequency from 20 kHz to 24.9 kHz,
        // the slope from 0 to 0.98, alternate the mix between 1.0 and 0.3, set parameter bypass
        // every 7th block and host bypass every 5th.
        brevalon::test::AllocationScope scope;
        for (int block = 0; block < 50; ++block)
        {
            processor.setFrequencyHz (20000.0 + 100.0 * block);
            processor.setSlope (block / 50.0);
            processor.setMix (block % 2 == 0 ? 1.0 : 0.3);
            processor.setBypass (block % 7 == 0);
            if (block % 5 == 0)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (scope.count(), 0u);
    }

    brevalon::test::LockHolder holder (processor.getCallbackLock());
    // With the callback lock held, processing on another thread has to finish within 10 s, showing
    // it never waits for that lock.
    auto processing = std::async (std::launch::async,
                                  [&]
                                  {
                                      processor.setFrequencyHz (22000.0);
                                      processor.processBlock (buffer, midi);
                                      processor.processBlockBypassed (buffer, midi);
                                  });
    EXPECT_EQ (processing.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    // Releasing before the final wait lets a blocked thread finish, so the test ends instead of
    // hanging.
    holder.release();
    processing.wait();
}
