/*
 * Copies the four command-line settings into a processor, turning slope and mix from percentages
 * into fractions, so 75 becomes 0.75.
 */
#include "renderer/FilterSettings.h"

#include "processor/QuillfenTemplateAudioProcessor.h"

namespace brevalon::renderer
{

void FilterSettings::applyTo (QuillfenTemplateAudioProcessor& processor) const
{
    processor.setFrequencyHz (frequencyHz);
    processor.setSlope (slopePercent / 100.0);
    processor.setMix (mixPercent / 100.0);
    processor.setBypass (bypass);
}

} // namespace brevalon::renderer
