#pragma once

// Header-only, so test programs of either JUCE build (brevalon_juce or the hosting build) can use
// it.

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <memory>

namespace brevalon::test
{

// An audio file as read back: its samples as floats and what its header says.
struct AudioFile
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    juce::String formatName; // "WAV file", "AIFF file", "FLAC file"
};

// JUCE's WAV, AIFF, FLAC and Ogg formats.
inline juce::AudioFormatManager& testAudioFormats()
{
    struct Formats : juce::AudioFormatManager
    {
        Formats() { registerBasicFormats(); }
    };
    static Formats manager;
    return manager;
}

// Reads any file JUCE's WAV, AIFF, FLAC or Ogg readers accept; fails the test otherwise.
inline AudioFile readAudioFile (const juce::File& file)
{
    AudioFile audio;
    std::unique_ptr<juce::AudioFormatReader> reader (testAudioFormats().createReaderFor (file));
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return audio;
    }
    audio.sampleRate = reader->sampleRate;
    audio.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    audio.floatingPoint = reader->usesFloatingPointData;
    audio.formatName = reader->getFormatName();
    audio.samples.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio.samples, 0, audio.samples.getNumSamples(), 0, true, true);
    return audio;
}

// Writes `samples` with the format named "wav", "aiff", "flac" or "ogg" (a 32-bit WAV holds
// floats, so the samples go through it unchanged); fails the test where that does not work.
inline void writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, const juce::String& format,
                            int bitsPerSample)
{
    juce::AudioFormat* audioFormat = nullptr;
    for (auto* candidate : testAudioFormats())
        if (candidate->getFormatName().startsWithIgnoreCase (format))
            audioFormat = candidate;
    ASSERT_NE (audioFormat, nullptr) << format;

    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk());
    const int quality = format == "ogg" ? 5 : 0;
    std::unique_ptr<juce::AudioFormatWriter> writer (audioFormat->createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (samples.getNumChannels()), bitsPerSample, {}, quality));
    ASSERT_NE (writer, nullptr) << format << " " << bitsPerSample;
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
}

} // namespace brevalon::test
