// Dither when brevalon-render cuts the word length: TPDF dither by default where processed audio
// goes into 16 bits or fewer, none where the samples are kept (24 bits, float, pass-through), the
// same output on every run, and --dither none as the plain conversion of the processed samples.
// The spectra are measured here with a direct DFT, independent of the renderer.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brevalon::test;

namespace
{

constexpr double pi = 3.14159265358979323846;

// Amplitude of the sinusoid at exactly `cycles` periods over samples [start, start + length) of a
// channel, as a fraction of full scale.
double amplitudeAt (const juce::AudioBuffer<float>& buffer, int channel, int start, int length, int cycles)
{
    double re = 0.0, im = 0.0;
    const float* samples = buffer.getReadPointer (channel, start);
    for (int n = 0; n < length; ++n)
    {
        const double phase = 2.0 * pi * static_cast<double> (cycles) * static_cast<double> (n) / static_cast<double> (length);
        re += samples[n] * std::cos (phase);
        im -= samples[n] * std::sin (phase);
    }
    return 2.0 * std::hypot (re, im) / static_cast<double> (length);
}

double decibels (double amplitude)
{
    return 20.0 * std::log10 (amplitude);
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}

} // namespace

// A -88 dBFS 1 kHz sine filtered into 16 bits: rounded plainly it becomes a staircase of a few
// levels with strong odd harmonics; with TPDF dither the harmonics sink into a flat noise floor of
// the TPDF level (rounding plus dither: LSB^2/12 + 2 LSB^2/12, an RMS of half an LSB, -96.3 dBFS)
// and the tone keeps its level.
TEST (RenderDither, QuietSineLosesItsHarmonicsToTheTpdfNoiseFloor)
{
    constexpr double rate = 96000.0;
    constexpr int start = 4800, length = 96000; // 1000 whole periods, after the filter's onset
    constexpr double toneDb = -88.0;
    TemporaryFolder folder;
    const auto input = folder.file ("sine.wav");
    writeAudioFile (input, makeSine (2, start + length + 4800, rate, 1000.0, std::pow (10.0, toneDb / 20.0)), rate, "wav", 24);

    const auto dithered = folder.file ("dithered.wav");
    const auto plain = folder.file ("plain.wav");
    const auto run = runRenderer ({ "--bits", "16", input.getFullPathName(), dithered.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("TPDF dither")) << run.output;
    ASSERT_EQ (runRenderer ({ "--bits", "16", "--dither", "none", input.getFullPathName(), plain.getFullPathName() }).exitCode, 0);

    const double lsb = 1.0 / 32768.0;
    const double tpdfFloorDb = decibels (0.5 * lsb);
    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        const auto withDither = readAudioFile (dithered).samples;
        const auto withoutDither = readAudioFile (plain).samples;

        // Without dither the cut is audible distortion: the third harmonic within 30 dB of the tone.
        const double plainTone = amplitudeAt (withoutDither, channel, start, length, 1000);
        EXPECT_GT (decibels (amplitudeAt (withoutDither, channel, start, length, 3000)), decibels (plainTone) - 30.0);

        const double tone = amplitudeAt (withDither, channel, start, length, 1000);
        EXPECT_NEAR (decibels (tone), toneDb, 0.3);
        for (int harmonic = 2; harmonic <= 9; ++harmonic)
            EXPECT_LT (decibels (amplitudeAt (withDither, channel, start, length, 1000 * harmonic)), decibels (tone) - 40.0)
                << "harmonic " << harmonic;

        // Everything but the tone is the noise floor; its mean is zero (the rounding is centred).
        double sum = 0.0, sumOfSquares = 0.0;
        for (int n = 0; n < length; ++n)
        {
            const double sample = withDither.getSample (channel, start + n);
            sum += sample;
            sumOfSquares += sample * sample;
        }
        const double mean = sum / length;
        const double noisePower = sumOfSquares / length - mean * mean - tone * tone / 2.0;
        EXPECT_NEAR (decibels (std::sqrt (noisePower)), tpdfFloorDb, 0.5);
        EXPECT_LT (std::abs (mean), 0.05 * lsb);
    }
}

// The dither comes from a fixed seed: the same render gives the same file, byte for byte, under
// any name and whatever the block size.
TEST (RenderDither, RendersAreReproducible)
{
    TemporaryFolder folder;
    const auto input = folder.file ("in.wav");
    writeAudioFile (input, makeNoise (2, 30000, 31, 0.01f), 192000.0, "wav", 24);
    const auto first = folder.file ("first.wav");
    const auto second = folder.file ("second.wav");
    ASSERT_EQ (runRenderer ({ "--bits", "16", input.getFullPathName(), first.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (runRenderer ({ "--bits", "16", "--block", "97", input.getFullPathName(), second.getFullPathName() }).exitCode, 0);
    EXPECT_TRUE (bytesOf (first) == bytesOf (second));
}

// Where the dither goes by default and by choice. The reference is the processed signal as
// 32-bit float, written by this test at the output's word length without dither: an output equal
// to it is undithered, one that differs is dithered.
TEST (RenderDither, DefaultAndChoice)
{
    const struct
    {
        const char* description;
        double rate;
        const char* inFormat;
        int inBits;
        juce::StringArray options;
        const char* outFormat;
        int outBits;
        bool dithered;
    } cases[] = {
        { "24 to 16 bits", 96000, "wav", 24, { "--bits", "16" }, "wav", 16, true },
        { "float to 16 bits", 192000, "wav", 32, { "--bits", "16" }, "wav", 16, true },
        { "16 bits kept, processed", 96000, "wav", 16, {}, "wav", 16, true },
        { "to 8 bits", 96000, "wav", 16, { "--bits", "8" }, "wav", 8, true },
        { "AIFF 16 bits", 88200, "aiff", 24, { "--bits", "16" }, "aiff", 16, true },
        { "FLAC 16 bits", 384000, "flac", 24, { "--bits", "16" }, "flac", 16, true },
        { "24 bits", 96000, "wav", 16, { "--bits", "24" }, "wav", 24, false },
        { "float", 96000, "wav", 24, { "--bits", "32" }, "wav", 32, false },
        { "pass-through rate", 44100, "wav", 24, { "--bits", "16" }, "wav", 16, false },
        { "bypass", 96000, "wav", 24, { "--bits", "16", "--bypass" }, "wav", 16, false },
        { "mix 0", 96000, "wav", 24, { "--bits", "16", "--mix", "0" }, "wav", 16, false },
        { "--dither none", 96000, "wav", 24, { "--bits", "16", "--dither", "none" }, "wav", 16, false },
        { "--dither none, FLAC", 96000, "flac", 24, { "--bits", "16", "--dither=none" }, "flac", 16, false },
        { "--dither none, AIFF 8 bits", 96000, "aiff", 24, { "--bits", "8", "--dither", "none" }, "aiff", 8, false },
        { "--dither tpdf at 24 bits", 96000, "wav", 24, { "--dither", "tpdf" }, "wav", 24, true },
        { "--dither tpdf, float output", 96000, "wav", 32, { "--dither", "TPDF" }, "wav", 32, false },
        { "--dither tpdf, pass-through rate", 48000, "wav", 24, { "--bits", "16", "--dither", "tpdf" }, "wav", 16, true },
    };
    constexpr int length = 20000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        TemporaryFolder folder;
        const auto input = folder.file (juce::String ("in.") + c.inFormat);
        writeAudioFile (input, makeNoise (2, length, 41, 0.3f), c.rate, c.inFormat, c.inBits);
        const auto output = folder.file (juce::String ("out.") + c.outFormat);
        const auto asFloat = folder.file ("float.wav");
        const auto expected = folder.file (juce::String ("expected.") + c.outFormat);

        auto arguments = c.options;
        arguments.addArray ({ input.getFullPathName(), output.getFullPathName() });
        const auto run = runRenderer (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (run.output.contains ("TPDF dither"), c.dithered) << run.output;

        // The same render as float, without the options that choose the word length and dither.
        auto floatArguments = c.options;
        for (const char* option : { "--bits", "--dither" })
            if (const int at = floatArguments.indexOf (option); at >= 0)
                floatArguments.removeRange (at, 2);
        floatArguments.removeString ("--dither=none");
        floatArguments.addArray (
            { "--format", "wav", "--bits", "32", "--dither", "none", input.getFullPathName(), asFloat.getFullPathName() });
        const auto floatRun = runRenderer (floatArguments);
        ASSERT_EQ (floatRun.exitCode, 0) << floatRun.output;
        writeAudioFile (expected, readAudioFile (asFloat).samples, c.rate, c.outFormat, c.outBits);

        const auto written = readAudioFile (output);
        EXPECT_EQ (written.bitsPerSample, c.outBits);
        EXPECT_EQ (identical (written.samples, readAudioFile (expected).samples), ! c.dithered);
        if (c.dithered)
        {
            // Dither moves samples by at most about one LSB (plus the half LSB of rounding).
            const auto reference = readAudioFile (expected).samples;
            const double lsb = std::ldexp (1.0, 1 - c.outBits);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < length; ++i)
                    ASSERT_LE (std::abs (written.samples.getSample (channel, i) - reference.getSample (channel, i)), 2.0 * lsb + 1e-9);
        }
    }
}
