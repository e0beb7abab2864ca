/*
 * Builds an in-memory processor with the given settings, prepares it at the requested rate and
 * copies the running engine's taps, nominal length and read offset. It then either prints them as
 * text or writes them as a mono 64-bit float WAV through writeFloat64WavFile.
 */
#include "renderer/FilterTaps.h"

#include "processor/QuillfenTemplateAudioProcessor.h"
#include "renderer/AudioFileFormats.h"
#include "renderer/ImpulseResponseWriter.h"

#include <cstdio>

namespace brevalon::renderer
{

FilterTaps filterTapsFor (const FilterSettings& settings, double sampleRate)
{
    // A throwaway processor, destroyed on return.
    QuillfenTemplateAudioProcessor processor{ SharedFolder(), QuillfenTemplateAudioProcessor::Settings::inMemory };
    settings.applyTo (processor);
    // The taps exist only after prepareToPlay; the block size of 512 serves only that call.
    processor.prepareToPlay (sampleRate, 512);

    const auto& engine = processor.getEngine();
    jassert (engine.isActive());
    FilterTaps filter;
    filter.nominalLength = engine.getNominalLength();
    filter.readOffset = engine.getReadOffset();
    // Copied out because the engine's tap memory goes away with the processor at the end of this
    // function.
    filter.taps.assign (engine.getTaps(), engine.getTaps() + engine.getTapCount());
    return filter;
}

juce::String formatTaps (const FilterTaps& filter)
{
    juce::String text;
    // Three header lines in the order N, M, readOffset, each followed by a newline.
    text << filter.nominalLength << "\n" << static_cast<int> (filter.taps.size()) << "\n" << filter.readOffset << "\n";
    char number[40];
    for (const double tap : filter.taps)
    {
        // Seventeen significant digits are enough for a double to read back exactly.
        std::snprintf (number, sizeof (number), "%.17g\n", tap);
        text << number;
    }
    return text;
}

Status exportImpulseResponse (const juce::String& path, const FilterSettings& settings, double sampleRate, Console& console)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    const AudioFileFormats formats;
    // The extension is checked before the taps are computed, so a wrong name fails without
    // building a processor.
    if (auto status = formats.checkExtensionMatches (file, path, *formats.findByName ("wav"),
                                                     "--export-ir writes only 64-bit float WAV; rename FILE");
        ! status.ok())
        return status;

    const auto filter = filterTapsFor (settings, sampleRate);
    const auto status = writeFloat64WavFile (file, path, filter.taps.data(), static_cast<int> (filter.taps.size()), sampleRate);
    if (status.ok())
        console.info (path + ": " + juce::String (static_cast<int> (filter.taps.size())) + " taps at " + juce::String (sampleRate, 0) +
                      " Hz, 64-bit float WAV (N = " + juce::String (filter.nominalLength) + ", read offset " +
                      juce::String (filter.readOffset) + ")");
    return status;
}

} // namespace brevalon::renderer
