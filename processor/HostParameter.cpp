/*
 * Adapts one processor parameter, chosen by index, to JUCE's host parameter interface. Value,
 * default, name, step count and automation flag go through the processor's host operations. Text
 * conversion and the range mapping go straight to the parameter in the `ParamManager`. The range's
 * lambdas keep raw pointers to that parameter, so it must stay valid as long as the range is used.
 */
#include "processor/HostParameter.h"

#include "processor/QuillfenAudioProcessor.h"

namespace brevalon
{

juce::String HostParameter::idFor (int index, juce::AudioProcessor::WrapperType wrapperType)
{
    // JUCE's LV2 wrapper turns an id into a Turtle name and replaces a leading digit with "_",
    // which would give every parameter the same name.
    return (wrapperType == juce::AudioProcessor::wrapperType_LV2 ? "_" : "") + juce::String (index);
}

HostParameter::HostParameter (QuillfenAudioProcessor& owner_, int index_)
    : juce::RangedAudioParameter (idFor (index_, owner_.wrapperType), owner_.getHostParameterName (index_)),
      owner (owner_),
      index (index_),
      range (makeRange())
{
}

juce::NormalisableRange<float> HostParameter::makeRange() const
{
    // The range carries the plain bounds but delegates conversion to the parameter. A logarithmic
    // parameter therefore converts the same way for host and plugin. The lambdas ignore the start
    // and end arguments.
    const auto* parameter = owner.getParamManager().getParameterAt (index);
    return { static_cast<float> (parameter->getMinimum()), static_cast<float> (parameter->getMaximum()),
             [parameter] (float, float, float normalised) { return static_cast<float> (parameter->normalisedToPlain (normalised)); },
             [parameter] (float, float, float plain) { return parameter->plainToNormalised (plain); } };
}

float HostParameter::getValue() const
{
    return owner.getHostParameter (index);
}

void HostParameter::setValue (float newValue)
{
    owner.setHostParameter (index, newValue);
}

float HostParameter::getDefaultValue() const
{
    return owner.getHostParameterDefaultValue (index);
}

juce::String HostParameter::getName (int maximumLength) const
{
    // The name is cut to the length the host allows.
    return owner.getHostParameterName (index).substring (0, maximumLength);
}

juce::String HostParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto* parameter = owner.getParamManager().getParameterAt (index);
    return parameter->textWithUnitForNormalised (normalisedValue).substring (0, maximumLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    const auto* parameter = owner.getParamManager().getParameterAt (index);
    // The current normalised value is passed in as the starting value, and `parseNormalised`'s
    // boolean result is not checked.
    float value = parameter->getNormalised();
    parameter->parseNormalised (text, value);
    return value;
}

int HostParameter::getNumSteps() const
{
    return owner.getHostParameterNumSteps (index);
}

bool HostParameter::isAutomatable() const
{
    return owner.isHostParameterAutomatable (index);
}

} // namespace brevalon
