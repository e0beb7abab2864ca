// Throughput of brevalon-render's file path (read, process, write, rename) on a 60-second
// 192 kHz stereo 24-bit WAV, as a real-time factor; and
// the same audio rendered in memory, which shows what the file I/O costs.

#include "renderer/FileRenderer.h"
#include "renderer/OfflineRenderer.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>

using namespace brevalon::renderer;

namespace
{

constexpr double kSampleRate = 192000.0;
constexpr double kSeconds = 60.0;
constexpr int kLength = static_cast<int> (kSampleRate * kSeconds);

juce::AudioBuffer<float> quantisedNoise()
{
    std::mt19937 random (1);
    std::uniform_int_distribution<int> value (-(1 << 22), (1 << 22) - 1); // 24-bit, -6 dBFS
    juce::AudioBuffer<float> noise (2, kLength);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < kLength; ++i)
            noise.setSample (channel, i, static_cast<float> (value (random)) / 8388608.0f);
    return noise;
}

// The input file, written once into a temporary folder that is removed at exit.
struct BenchFiles
{
    brevalon::test::TemporaryFolder folder;
    juce::File input = folder.file ("in.wav");
    juce::File output = folder.file ("out.wav");

    BenchFiles()
    {
        AudioFileFormats formats;
        const auto status = formats.writeFile (input, *formats.findByName ("wav"), quantisedNoise(), kSampleRate, 24);
        jassert (status.ok());
    }
};

const BenchFiles& benchFiles()
{
    static const BenchFiles files;
    return files;
}

void reportRealTime (benchmark::State& state)
{
    state.counters["realtime_x"] = benchmark::Counter (kSeconds * static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}

// The file path with the default settings; with --mix 0 (the output is the input: the floor of
// reading, processing and writing); and to 16 bits, where TPDF dither is added.
void BM_RenderWavFile (benchmark::State& state, double mixPercent, std::optional<int> bits)
{
    const auto& files = benchFiles();
    Console console (true);
    FileRenderRequest request;
    request.input = files.input.getFullPathName();
    request.output = files.output.getFullPathName();
    request.filter.mixPercent = mixPercent;
    request.bits = bits;
    for (auto _ : state)
    {
        const auto status = FileRenderer (console).render (request);
        if (! status.ok())
            state.SkipWithError (status.message.toRawUTF8());
    }
    reportRealTime (state);
}
BENCHMARK_CAPTURE (BM_RenderWavFile, Default, 100.0, std::nullopt)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);
BENCHMARK_CAPTURE (BM_RenderWavFile, Mix0, 0.0, std::nullopt)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);
BENCHMARK_CAPTURE (BM_RenderWavFile, Dithered16Bit, 100.0, 16)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);

void BM_RenderInMemory (benchmark::State& state)
{
    const auto input = quantisedNoise();
    for (auto _ : state)
        benchmark::DoNotOptimize (renderBuffer (input, kSampleRate, {}, 512));
    reportRealTime (state);
}
BENCHMARK (BM_RenderInMemory)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);

} // namespace

BENCHMARK_MAIN();
