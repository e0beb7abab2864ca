/*
 * Renders one input file into one output file. It checks the paths, opens a reader and settles the
 * output format and bit depth, then builds an OfflineRenderer. It feeds that renderer from a frame
 * source, which is either a direct WAV reader or an adapter over the JUCE reader. Output goes into
 * a sink chain: an optional TPDF dithering stage ahead of either the bulk WAV writer or an adapter
 * over a JUCE writer. All output passes through an OutputFile that is committed only after the
 * render and the sink's finish have both succeeded.
 */
#include "renderer/FileRenderer.h"

#include "renderer/OfflineRenderer.h"
#include "renderer/OutputFile.h"
#include "renderer/WavFrameSink.h"
#include "renderer/WavFrameSource.h"

#include <filesystem>

namespace brevalon::renderer
{

namespace
{

// Adapts a JUCE AudioFormatReader to FrameSource by reference, so the reader must outlive it; in
// render the reader is declared first.
class ReaderSource : public FrameSource
{
public:
    explicit ReaderSource (juce::AudioFormatReader& readerToUse)
        : reader (readerToUse)
    {
    }
    juce::int64 getLength() const override { return reader.lengthInSamples; }
    bool read (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples) override
    {
        // Samples land at index 0 of destination, which is where OfflineRenderer's readChunk
        // expects them before it clears the rest of the chunk; the two flags request both the left
        // and the right channel.
        return reader.read (&destination, 0, numSamples, position, true, true);
    }

private:
    juce::AudioFormatReader& reader;
};

// Owns the JUCE writer; the file is complete only once finish has destroyed it.
class WriterSink : public FileFrameSink
{
public:
    explicit WriterSink (std::unique_ptr<juce::AudioFormatWriter> writerToUse)
        : writer (std::move (writerToUse))
    {
    }
    bool write (const juce::AudioBuffer<float>& source, int startSample, int numSamples) override
    {
        return writer->writeFromAudioSampleBuffer (source, startSample, numSamples);
    }
    // Call only after the last write, because the writer is empty afterwards.
    bool finish() override
    {
        writer.reset(); // completes the header and closes the file
        return true;
    }

private:
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

// Adds TPDF dither to the frames on their way to the next sink.
class DitheringSink : public FrameSink
{
public:
    // The dithered buffer starts with no samples and is sized on each write.
    DitheringSink (FrameSink& nextSink, int numChannels, int bits)
        : next (nextSink),
          dither (numChannels, bits),
          dithered (numChannels, 0)
    {
    }
    bool write (const juce::AudioBuffer<float>& source, int startSample, int numSamples) override
    {
        // With avoidReallocating set, a buffer reused across chunks reallocates only when a chunk
        // is longer than any before it.
        dithered.setSize (dithered.getNumChannels(), numSamples, false, false, true);
        // Reads numSamples frames of source from startSample and writes them dithered into this
        // sink's own buffer from index 0, leaving the source untouched.
        dither.apply (source, startSample, numSamples, dithered);
        return next.write (dithered, 0, numSamples);
    }

private:
    // Referenced, not owned; in render the file sink is declared before this sink, so it outlives
    // it.
    FrameSink& next;
    TpdfDither dither;
    juce::AudioBuffer<float> dithered;
};

// Any count other than 1 reads as stereo; render has already rejected counts above 2.
juce::String describeChannels (int numChannels)
{
    return numChannels == 1 ? "mono" : "stereo";
}

juce::String describeBits (int bits, juce::AudioFormat& format)
{
    // JUCE writes 32-bit WAV as IEEE float.
    const bool floatingPoint = bits == 32 && AudioFileFormats::shortName (format) == "WAV";
    // For example, 32 bits in WAV gives "32-bit float", while 24 bits gives "24-bit".
    return juce::String (bits) + "-bit" + (floatingPoint ? " float" : "");
}

} // namespace

juce::File resolvePath (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    namespace fs = std::filesystem;
    const fs::path pathA (a.getFullPathName().toStdString());
    const fs::path pathB (b.getFullPathName().toStdString());
    std::error_code error;
    // The error_code overloads keep these calls from throwing; equivalent needs both files to
    // exist and catches hard links.
    if (fs::exists (pathA, error) && fs::exists (pathB, error) && fs::equivalent (pathA, pathB, error))
        return true;
    // weakly_canonical resolves only the existing part of a path, so an output that does not exist
    // yet still matches its input through symbolic links and "..".
    const auto canonicalA = fs::weakly_canonical (pathA, error);
    const auto canonicalB = fs::weakly_canonical (pathB, error);
    return ! error && canonicalA == canonicalB;
}

FileRenderer::FileRenderer (Console& consoleToUse)
    : console (consoleToUse)
{
}

// Returns the first failing check's Status and reports success only after the output has been
// committed.
Status FileRenderer::render (const FileRenderRequest& request)
{
    const juce::File inputFile = resolvePath (request.input);
    const juce::File outputFile = resolvePath (request.output);
    const juce::String& inputName = request.input;
    const juce::String& outputName = request.output;

    // Input checks.
    if (inputFile.isDirectory())
        return Status::failure (inputName + ": is a folder, not an audio file");
    if (! inputFile.existsAsFile())
        return Status::failure (inputName + ": no such file");
    // Checked before opening anything, so an output path that is the input is refused as a usage
    // error before any file is touched.
    if (isSameFile (inputFile, outputFile))
        return Status::usage (outputName + ": OUTPUT is the same file as INPUT; choose another name");
    if (outputFile.isDirectory())
        return Status::failure (outputName + ": is a folder");

    Status status;
    juce::String shortfall;
    // A non-empty shortfall is only warned about later, after the format and depth checks pass, so
    // a rejected request prints no warning first.
    auto reader = formats.openReader (inputFile, status, &shortfall);
    if (reader == nullptr)
        return Status::failure (inputName + ": " + status.message);

    const int numChannels = static_cast<int> (reader->numChannels);
    const double sampleRate = reader->sampleRate;
    // OfflineRenderer accepts only one or two channels.
    if (numChannels > 2)
        return Status::failure (inputName + ": has " + juce::String (numChannels) + " channels; only mono and stereo are supported");

    // Output format and bit depth.
    juce::AudioFormat* format = request.format.isNotEmpty() ? formats.findByName (request.format) : formats.findForReader (*reader);
    jassert (format != nullptr);
    const auto formatName = AudioFileFormats::shortName (*format);
    // The if-initializer reuses status, so a mismatched extension returns its own message and exit
    // code unchanged.
    if (status = formats.checkExtensionMatches (outputFile, outputName, *format, "rename OUTPUT or use --format"); ! status.ok())
        return status;

    // With --bits 20 the message names "20-bit samples"; without --bits, for a 32-bit input it
    // names "the 32-bit samples of INPUT" and adds the --bits hint.
    const int bits = request.bits.value_or (static_cast<int> (reader->bitsPerSample));
    // Without --bits the depth is the input's, and the message says where it came from.
    if (! format->getPossibleBitDepths().contains (bits))
        return Status::usage (
            outputName + ": " + formatName + " cannot store " +
            (request.bits ? juce::String (bits) + "-bit samples" : "the " + juce::String (bits) + "-bit samples of " + inputName) +
            " (it stores " + AudioFileFormats::describeBitDepths (*format) + " bits)" +
            (request.bits ? juce::String() : juce::String ("; choose one with --bits")));

    if (shortfall.isNotEmpty())
        console.warning (inputName + ": " + shortfall);

    // Processor.
    OfflineRenderer renderer (request.filter, sampleRate, numChannels, request.blockSize, request.compensateLatency);
    // Above the range the bandwidth is anything but close to the audible one.
    if (! renderer.isFilterActive())
        console.warning (inputName + ": " +
                         (sampleRate > 384000.0 ? "Sample rate too high for the filter" : "System bandwidth close to audible bandwidth") +
                         " (" + juce::String (sampleRate, 0) +
                         " Hz): the filter works from 88200 to 384000 Hz; the audio is written unchanged");

    // Output file, written beside its target and moved into place when complete.
    OutputFile output (outputFile, outputName);
    auto stream = output.openStream (status);
    if (stream == nullptr)
        return status;
    // WAV goes through a writer that converts in bulk; it writes what JUCE's writer would.
    std::unique_ptr<FileFrameSink> fileSink;
    // The JUCE writer is the fallback whenever WavFrameSink::canWrite rejects the channels, depth
    // or length; only one branch consumes the stream.
    if (formatName == "WAV" && WavFrameSink::canWrite (numChannels, bits, reader->lengthInSamples))
    {
        fileSink = std::make_unique<WavFrameSink> (std::move (stream), sampleRate, numChannels, bits);
    }
    else
    {
        auto writer = formats.createWriter (*format, std::move (stream), sampleRate, numChannels, bits);
        if (writer == nullptr)
            return Status::failure (outputName + ": cannot write " + formatName + " at " + juce::String (sampleRate, 0) + " Hz, " +
                                    describeChannels (numChannels) + ", " + juce::String (bits) + " bits");
        fileSink = std::make_unique<WriterSink> (std::move (writer));
    }

    // For example, 441000 frames at 88200 Hz is 5.0 s, which is not above the 5 s threshold, so no
    // progress line is shown.
    const double seconds = static_cast<double> (reader->lengthInSamples) / sampleRate;
    // A caller-supplied progress callback replaces the console's progress line.
    const bool showProgress = ! request.progress && console.showsProgress() && seconds > progressThresholdSeconds;
    const auto label = "Rendering " + inputName;

    // A cut to 16 bits or fewer makes the rounding audible as distortion on quiet processed
    // signals; dither turns it into a constant noise floor. Unprocessed audio keeps its samples.
    const bool integerOutput = bits <= 24;
    // A 32-bit output is never dithered. With tpdf, every depth of 24 bits or fewer is dithered.
    // With automatic, only 16 bits or fewer is dithered, and only when changesSignal reports true,
    // so an automatic 24-bit render keeps its samples.
    const bool dithered = integerOutput && (request.dither == DitherChoice::tpdf ||
                                            (request.dither == DitherChoice::automatic && bits <= 16 && renderer.changesSignal()));

    // A WAV input is read straight from its data chunk where that gives what JUCE's reader gives.
    ReaderSource readerSource (*reader);
    // A null result falls back to the JUCE reader adapter.
    const auto wavSource = WavFrameSource::create (inputFile, *reader);
    FrameSource& source = wavSource != nullptr ? static_cast<FrameSource&> (*wavSource) : readerSource;

    // Constructed only when dithering, so an undithered render allocates no dither buffer.
    std::optional<DitheringSink> ditheringSink;
    if (dithered)
        ditheringSink.emplace (*fileSink, numChannels, bits);
    FrameSink& sink = dithered ? static_cast<FrameSink&> (*ditheringSink) : *fileSink;

    const double startMs = juce::Time::getMillisecondCounterHiRes();
    const auto outcome = renderer.render (source, sink,
                                          [&] (double fraction)
                                          {
                                              if (request.progress)
                                                  request.progress (fraction, seconds);
                                              if (! showProgress)
                                                  return;
                                              const double elapsed = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
                                              // Speed is audio seconds per wall-clock second: half
                                              // of a 60 s file after 10 s gives 30 / 10 = 3.0; a
                                              // zero elapsed time shows 0.
                                              console.progress (label, fraction, elapsed > 0.0 ? fraction * seconds / elapsed : 0.0);
                                          });
    if (showProgress)
        console.finishProgress();
    // Finished even after a failed render, so the writer is closed either way; a read failure is
    // reported ahead of a write failure.
    const bool finished = fileSink->finish();

    if (outcome == OfflineRenderer::Outcome::readFailed)
        return Status::failure (inputName + ": read error");
    if (outcome == OfflineRenderer::Outcome::writeFailed || ! finished)
        return Status::failure (outputName + ": write error (disk full?)");
    // Reached only when reading, writing and finishing all succeeded.
    if (auto committed = output.commit(); ! committed.ok())
        return committed;

    const int latency = renderer.getLatencySamples();
    // Updated only after a successful commit, so a failed render leaves the previous value.
    lastLatency = latency;
    console.info (inputName + " -> " + outputName + ": " + formatName + ", " + describeBits (bits, *format) + ", " +
                  describeChannels (numChannels) + ", " + juce::String (sampleRate, 0) + " Hz, " + juce::String (seconds, 3) +
                  " s; latency " + juce::String (latency) + " samples" +
                  (latency == 0 ? juce::String() : (request.compensateLatency ? juce::String (", compensated") : juce::String (", kept"))) +
                  (dithered ? "; TPDF dither" : ""));
    return Status::success();
}

} // namespace brevalon::renderer
