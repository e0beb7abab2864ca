/*
 * Builds the processor's four parameters and its program list, turns each parameter change into a
 * call on the low-pass engine, and runs audio blocks through that engine. Changes reach the engine
 * through parameterChanged: frequency and slope redesign the filter, mix sets the dry gain, and
 * bypass switches the engine. prepareToPlay and responseAt hold the callback lock, so a redesign
 * never overlaps a magnitude query. takeResponseChanged consumes the engine's flag and the local
 * rate flag together for the display.
 */
#include "processor/QuillfenTemplateAudioProcessor.h"

#include "params/BooleanParameter.h"
#include "params/FrequencyParameter.h"
#include "resources/NamedResources.h"
#include "state/StateEngine.h"
#include "state/XmlGuard.h"

#include <cmath>

namespace brevalon
{

namespace
{
// 0..1 (NaN -> 0) as a normalised float; clamping first keeps huge values out of the conversion.
float asNormalised (double v) noexcept
{
    // For example, 1.7 gives 1.0 and -0.2 gives 0.0.
    return static_cast<float> (v > 1.0 ? 1.0 : (v >= 0.0 ? v : 0.0));
}
} // namespace

std::unique_ptr<ParamManager> QuillfenTemplateAudioProcessor::createParameters()
{
    auto manager = std::make_unique<ParamManager> (numParameters);
    // Frequency spans minFrequencyHz..maxFrequencyHz with a default of 21000 Hz; slope and mix
    // both default to 100 %.
    manager->setParameterAt (freqParam, std::make_unique<FrequencyParameter> (minFrequencyHz, maxFrequencyHz, 21000.0));
    manager->setParameterAt (slopeParam, std::make_unique<Parameter> ("slopeParam", "Slope", "%", 0.0, 100.0, 100.0, 1));
    manager->setParameterAt (mixParam, std::make_unique<Parameter> ("mixParam", "Mix", "%", 0.0, 100.0, 100.0, 1));
    manager->setParameterAt (bypassParam, std::make_unique<BooleanParameter>());
    manager->checkComplete();

    // The program placeholders are set up before the factory presets are loaded into them. If
    // parsing fails, the manager is returned without factory presets.
    StateEngine::initialisePrograms (*manager);
    int size = 0;
    const char* presets = brevalon::resources::getNamedResource ("presets_xml", size);
    if (const auto document = brevalon::XmlGuard::parse (juce::String::fromUTF8 (presets, size)))
        StateEngine::loadFactoryPresets (*manager, *document);
    return manager;
}

// With Settings::inMemory the global list is never tied to sharedFolder; with sharedFile it is
// read from that folder.
QuillfenTemplateAudioProcessor::QuillfenTemplateAudioProcessor (SharedFolder sharedFolder, Settings settings)
    // Short bus names: the VST 2.4 wrapper copies "<bus> <channel>" into an 8-character pin
    // label with its terminator, one byte too many for names like "Output L".
    : QuillfenAudioProcessor (BusesProperties()
                                  .withInput ("In", juce::AudioChannelSet::stereo(), true)
                                  .withOutput ("Out", juce::AudioChannelSet::stereo(), true),
                              createParameters(), sharedFolder,
                              settings == Settings::sharedFile ? GlobalParamList::inSharedFile (sharedFolder) : GlobalParamList::inMemory())
{
}

QuillfenTemplateAudioProcessor::~QuillfenTemplateAudioProcessor() = default;

void QuillfenTemplateAudioProcessor::setFrequencyHz (double hz)
{
    auto& frequency = parameter (freqParam);
    // The plain Hz value is converted by the parameter's own mapping rather than by asNormalised,
    // because the frequency range is not 0..1.
    frequency.setNormalised (frequency.plainToNormalised (hz));
}

void QuillfenTemplateAudioProcessor::setSlope (double normalised)
{
    parameter (slopeParam).setNormalised (asNormalised (normalised));
}

void QuillfenTemplateAudioProcessor::setMix (double normalised)
{
    parameter (mixParam).setNormalised (asNormalised (normalised));
}

void QuillfenTemplateAudioProcessor::setBypass (bool on)
{
    parameter (bypassParam).setNormalised (on ? 1.0f : 0.0f);
}

double QuillfenTemplateAudioProcessor::getFrequencyHz() const noexcept
{
    return parameter (freqParam).getValue();
}

double QuillfenTemplateAudioProcessor::getSlope() const noexcept
{
    return static_cast<double> (parameter (slopeParam).getNormalised());
}

double QuillfenTemplateAudioProcessor::getMix() const noexcept
{
    return static_cast<double> (parameter (mixParam).getNormalised());
}

bool QuillfenTemplateAudioProcessor::getBypass() const noexcept
{
    return parameter (bypassParam).getBoolValue();
}

void QuillfenTemplateAudioProcessor::parameterChanged (int index)
{
    switch (index)
    {
    // Frequency and slope share one case because each design needs both current values.
    case freqParam:
    case slopeParam:
        applyFilterShape (getFrequencyHz(), getSlope());
        break;
    case mixParam:
        // isAtMaximum lets a mix at 100 % give a dry gain of exactly 0 instead of -80 dB.
        applyAmount (getMix(), parameter (mixParam).isAtMaximum());
        break;
    case bypassParam:
        applyBypass (getBypass());
        break;
    default:
        break;
    }
}

void QuillfenTemplateAudioProcessor::applyFilterShape (double cornerHz, double slope)
{
    // The design depends on the rate, so a redesign uses the rate stored by the latest
    // prepareToPlay.
    engine.setFilter (cornerHz, slope, currentSampleRate);
}

void QuillfenTemplateAudioProcessor::applyAmount (double amount, bool atMaximum)
{
    engine.setMixGains (dryGainForAmount (amount, atMaximum));
}

void QuillfenTemplateAudioProcessor::applyBypass (bool on)
{
    engine.setBypassed (on);
}

double QuillfenTemplateAudioProcessor::dryGainForAmount (double amount, bool atMaximum) noexcept
{
    // For example, amount 0.5 gives -40 dB, which is 0.01. Amount 1.0 below maximum gives 1e-4,
    // and at maximum it gives 0.
    return atMaximum ? 0.0 : std::pow (10.0, (amount * -80.0) / 20.0);
}

bool QuillfenTemplateAudioProcessor::takeResponseChanged() noexcept
{
    // Both flags are cleared, whichever is set.
    const bool designChanged = engine.takeResponseChanged();
    // exchange clears the flag even when the engine's flag was already set.
    const bool newRate = rateChanged.exchange (false);
    return designChanged || newRate;
}

double QuillfenTemplateAudioProcessor::responseAt (double frequencyHz) const
{
    const juce::ScopedLock lock (getCallbackLock());
    return engine.magnitudeAt (frequencyHz);
}

void QuillfenTemplateAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A new rate marks the rate-dependent frequency, which redesigns the filter.
    const bool newRate = sampleRate != getCurrentSampleRate();
    // newRate is computed before this call because the call stores the new rate, and a later
    // comparison would always be false.
    QuillfenAudioProcessor::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);

    // Under the callback lock: the editor's pending-change pass may redesign the filter on the
    // message thread at the same time.
    int latency = 0;
    {
        const juce::ScopedLock lock (getCallbackLock());
        applyPendingChanges();
        latency = engine.latencySamples();
        // The delay line is cleared so that a new stream does not start with samples left from the
        // previous one.
        engine.resetDelay();
    }

    // The host is told only when the latency actually differs.
    if (latency != getLatencySamples())
        setLatencySamples (latency);

    // After the rate is stored: the display reads it when it takes the flag. An unsupported rate
    // designs nothing, so without this the display would keep the old rate's curve.
    if (newRate)
        rateChanged = true;
}

void QuillfenTemplateAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The engine runs first, so the base class works on the filtered buffer.
    processAudio (buffer, false);
    QuillfenAudioProcessor::processBlock (buffer, midi);
}

void QuillfenTemplateAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
    // This path skips the base processBlock but still advances its announcement timing by the
    // block's length.
    announceValuesWhenDue (buffer.getNumSamples());
}

void QuillfenTemplateAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool hostBypass)
{
    const juce::ScopedNoDenormals noDenormals;
    // The flag is stored for isHostBypassed, which the editor reads.
    hostBypassed.store (hostBypass);

    // Changes made while the host bypasses stay pending until the next normal block.
    if (! hostBypass)
        applyPendingChanges();

    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() == 1)
    {
        float* mono = buffer.getWritePointer (0);
        // For mono, the one channel is passed as both inputs and both outputs and is filtered in
        // place.
        engine.process (mono, mono, mono, mono, numSamples, hostBypass);
    }
    else if (buffer.getNumChannels() >= 2)
    {
        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);
        // Channels beyond the second are left untouched, and a buffer with no channels is not
        // processed.
        engine.process (left, right, left, right, numSamples, hostBypass);
    }
}

bool QuillfenTemplateAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    // Only mono to mono and stereo to stereo are accepted, which matches the two channel cases in
    // processAudio.
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

double QuillfenTemplateAudioProcessor::getTailLengthSeconds() const
{
    // The tail equals the latency in seconds. For example, a 181-tap design at 192 kHz has a
    // latency of 90 samples, which is about 0.47 ms.
    return engine.latencySamples() / currentSampleRate;
}

} // namespace brevalon
