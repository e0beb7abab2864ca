/*
 * Runs the plug-in around a `StateEngine` that owns the parameters and programs. Each parameter is
 * exposed to the host as a `HostParameter`, and host and editor writes go through the engine.
 * Program changes and state restores take a snapshot of normalised values before and after, and
 * tell the host only about those that changed. Audio passes through, apart from clearing output
 * channels beyond the inputs. In LV2 the current values are announced in two rounds after each
 * prepare.
 */
#include "processor/QuillfenAudioProcessor.h"

#include "processor/HostParameter.h"
#include "processor/PluginIdentity.h"
#include "resources/SharedTypefaces.h"
#include "state/XmlGuard.h"

namespace brevalon
{

QuillfenAudioProcessor::QuillfenAudioProcessor (const BusesProperties& buses, std::unique_ptr<ParamManager> parameters,
                                                SharedFolder sharedFolder, std::unique_ptr<GlobalParamList> settings)
    : juce::AudioProcessor (buses),
      stateEngine (
          std::make_unique<StateEngine> (std::move (parameters), juce::String (PluginIdentity::name) + ".conf", std::move (sharedFolder))),
      globalSettings (std::move (settings))
{

    // One `HostParameter` per engine parameter, in index order, so the host index equals the
    // `ParamManager` index that every host operation uses; `addParameter` takes ownership.
    for (int i = 0; i < getNumHostParameters(); ++i)
        addParameter (new HostParameter (*this, i));
}

QuillfenAudioProcessor::~QuillfenAudioProcessor()
{
    // The shared typefaces first (the next editor creates them again), then the settings, then
    // the state engine with the parameters.
    SharedTypefaces::release();
    globalSettings.reset();
    stateEngine.reset();
}

const juce::String QuillfenAudioProcessor::getName() const
{
    return PluginIdentity::name;
}

void QuillfenAudioProcessor::prepareToPlay (double sampleRate, int)
{
    currentSampleRate = sampleRate;
    // Rate-dependent parameters are marked changed only when the rate differs from the last
    // prepare, so repeated prepares at the same rate cause no extra work.
    if (sampleRate != lastPreparedRate)
    {
        auto& parameters = getParamManager();
        for (int i = 0; i < parameters.getCount(); ++i)
            if ((parameters.getParameterAt (i)->getOptions() & Parameter::rateDependent) != 0)
                parameters.getParameterAt (i)->markChanged();
        lastPreparedRate = sampleRate;
    }

    // Each LV2 prepare schedules two announcement rounds, the first in the next processed block.
    if (wrapperType == wrapperType_LV2)
    {
        announcementsDue = 2;
        samplesUntilAnnouncement = 0;
    }
}

// Counts samples across blocks. At 48000 Hz the first round fires at once and sets 24000; each
// block then subtracts its length, and the second round fires in the first block that finds the
// count at or below zero. A round sends every host parameter's current value to its listeners.
void QuillfenAudioProcessor::announceValuesWhenDue (int numSamples)
{
    if (announcementsDue == 0)
        return;
    if (samplesUntilAnnouncement <= 0)
    {
        for (auto* hostParameter : getParameters())
            hostParameter->sendValueChangedMessageToListeners (hostParameter->getValue());
        --announcementsDue;
        samplesUntilAnnouncement = juce::roundToInt (currentSampleRate / 2.0);
    }
    samplesUntilAnnouncement -= numSamples;
}

void QuillfenAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    announceValuesWhenDue (buffer.getNumSamples());
    // The announcement runs even for a cleared buffer. Otherwise, output channels beyond the
    // inputs are zeroed, up to the buffer's own channel count.
    if (buffer.hasBeenCleared())
        return;
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels() && channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

juce::AudioProcessorEditor* QuillfenAudioProcessor::createEditor()
{
    if (editorFactory)
        return editorFactory (*this);
    // Without an editor factory, JUCE's generic editor is shown, listing the host parameters.
    return new juce::GenericAudioProcessorEditor (*this);
}

void QuillfenAudioProcessor::setDesktopServices (std::unique_ptr<Clipboard> newClipboard, std::unique_ptr<Launcher> newLauncher)
{
    clipboard = std::move (newClipboard);
    launcher = std::move (newLauncher);
}

//==============================================================================
int QuillfenAudioProcessor::getNumHostParameters() const
{
    return getParamManager().getCount();
}

juce::String QuillfenAudioProcessor::getHostParameterName (int index) const
{
    return getParamManager().getParameterAt (index)->getName();
}

float QuillfenAudioProcessor::getHostParameter (int index) const
{
    return getParamManager().getParameterAt (index)->getNormalised();
}

juce::String QuillfenAudioProcessor::getHostParameterText (int index) const
{
    return getParamManager().getParameterAt (index)->getTextWithUnit();
}

int QuillfenAudioProcessor::getHostParameterNumSteps (int index) const
{
    return getParamManager().getParameterAt (index)->getNumSteps();
}

float QuillfenAudioProcessor::getHostParameterDefaultValue (int index) const
{
    const auto* parameter = getParamManager().getParameterAt (index);
    // The default is given in normalised terms through the parameter's own mapping, logarithmic
    // ones included.
    return parameter->plainToNormalised (parameter->getDefault());
}

void QuillfenAudioProcessor::setHostParameter (int index, float value)
{
    // Indices outside the parameter list are ignored.
    if (getParamManager().isValidIndex (index))
        stateEngine->setValueFromHost (index, value);
}

bool QuillfenAudioProcessor::isHostParameterAutomatable (int index) const
{
    return (getParamManager().getParameterAt (index)->getOptions() & Parameter::notAutomatable) == 0;
}

//==============================================================================
int QuillfenAudioProcessor::getNumPrograms()
{
    return getParamManager().programs.getCount();
}

int QuillfenAudioProcessor::getCurrentProgram()
{
    return stateEngine->getCurrentProgram();
}

void QuillfenAudioProcessor::setCurrentProgram (int index)
{
    // An unavailable program is ignored, and the host is not notified.
    if (! stateEngine->isAvailable (index))
        return;
    const auto before = currentValues();
    stateEngine->selectProgram (index);
    notifyHostOfChanges (before);
}

const juce::String QuillfenAudioProcessor::getProgramName (int index)
{
    return stateEngine->getProgramNameForDisplay (index);
}

void QuillfenAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    stateEngine->renameProgram (index, newName);
}

void QuillfenAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto document = stateEngine->createStateDocument();
    copyXmlToBinary (*document, destData);
    // Saving the state also writes the global settings.
    globalSettings->save();
}

std::unique_ptr<juce::XmlElement> QuillfenAudioProcessor::readChunkDocument (const void* data, int sizeInBytes)
{
    // The block copyXmlToBinary writes: a magic number, the text's length, the UTF-8 text. Read
    // as getXmlFromBinary reads it, but parsed through the guard: a project file is outside input.
    constexpr juce::uint32 xmlChunkMagic = 0x21324356;
    // A block must hold more than the 8-byte header; a null, short or wrongly tagged block gives
    // no document.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlChunkMagic)
        return {};
    // The stored length is capped at the bytes actually present, so a header claiming 500 bytes of
    // text in a 100-byte block reads 92.
    const auto textLength =
        juce::jmin (sizeInBytes - 8, static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4))));
    // Empty text, or text above the guard's size limit, is refused. A stored length with its top
    // bit set turns negative in the cast and is refused here too.
    if (textLength <= 0 || static_cast<size_t> (textLength) > brevalon::XmlGuard::maxDocumentBytes)
        return {};
    return brevalon::XmlGuard::parse (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, textLength));
}

void QuillfenAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto before = currentValues();
    const auto document = readChunkDocument (data, sizeInBytes);
    // The engine receives null when the block could not be read.
    stateEngine->restoreFromDocument (document.get());

    // The engine lock is released here, before the callback lock is taken.
    {
        const juce::ScopedLock lock (getCallbackLock());
        // JUCE holds the callback lock while `processBlock` runs, so `parameterChanged` never
        // overlaps audio processing here.
        applyPendingChanges();
    }
    notifyHostOfChanges (before);
}

//==============================================================================
void QuillfenAudioProcessor::applyPendingChanges()
{
    auto& parameters = getParamManager();
    for (int i = 0; i < parameters.getCount(); ++i)
        if (parameters.getParameterAt (i)->testAndClearChangeFlags (Parameter::audioFlag))
            parameterChanged (i);
}

void QuillfenAudioProcessor::setParameterFromEditor (int index, float normalised)
{
    if (! getParamManager().isValidIndex (index))
        return;
    // Editor writes go through the undo path. The host is then sent the value read back from the
    // parameter, not the argument.
    stateEngine->setValueWithUndo (index, normalised);
    // `juce::Array` indexing gives null out of range, so a missing host parameter is skipped;
    // gesture calls rely on the same rule.
    if (auto* hostParameter = getParameters()[index])
        hostParameter->sendValueChangedMessageToListeners (getParamManager().getParameterAt (index)->getNormalised());
}

void QuillfenAudioProcessor::beginHostGesture (int index)
{
    if (auto* hostParameter = getParameters()[index])
        hostParameter->beginChangeGesture();
}

void QuillfenAudioProcessor::endHostGesture (int index)
{
    if (auto* hostParameter = getParameters()[index])
        hostParameter->endChangeGesture();
}

std::vector<float> QuillfenAudioProcessor::currentValues() const
{
    std::vector<float> values;
    // One normalised value per parameter, in index order, for comparison after a change.
    for (int i = 0; i < getParamManager().getCount(); ++i)
        values.push_back (getParamManager().getParameterAt (i)->getNormalised());
    return values;
}

void QuillfenAudioProcessor::notifyHostOfChanges (const std::vector<float>& before)
{
    const auto& hostParameters = getParameters();
    // The loop stops at the shorter of the snapshot and the host parameter list.
    for (int i = 0; i < (int)before.size() && i < hostParameters.size(); ++i)
    {
        const float now = getParamManager().getParameterAt (i)->getNormalised();
        // Only values that moved are sent; because of the negated equality, a NaN on either side
        // counts as moved.
        if (! (now == before[(size_t)i]))
            hostParameters[i]->sendValueChangedMessageToListeners (now);
    }
}

} // namespace brevalon
