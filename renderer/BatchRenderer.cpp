/*
 * Renders a list of inputs into one folder. All output paths are derived first, and the whole
 * batch is refused on two inputs sharing an output or an output landing on an input; only then is
 * the folder created. A pool of threads then takes file indices from a shared atomic counter, each
 * thread with its own FileRenderer, writing each result into that file's own slot. Progress from
 * all threads goes through one mutex-guarded BatchProgress, and the exit code is the largest of
 * the per-file codes.
 */
#include "renderer/BatchRenderer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace brevalon::renderer
{

namespace
{

// Where every input is, by resolved path and by file identity (which hard links share), to
// refuse an output that would replace one.
class InputLocations
{
public:
    explicit InputLocations (const std::vector<juce::File>& inputs)
    {
        for (const auto& input : inputs)
        {
            paths.insert (canonical (input));
            if (const auto id = identity (input))
                identities.insert (*id);
        }
    }

    bool contains (const juce::File& file) const
    {
        const auto id = identity (file);
        // A match by path catches the same name reached another way; a match by device and inode
        // also catches hard links. An output that does not exist yet has no identity, so only its
        // path is compared.
        return paths.count (canonical (file)) != 0 || (id && identities.count (*id) != 0);
    }

private:
    using Identity = std::pair<dev_t, ino_t>;

    static std::string canonical (const juce::File& file)
    {
        std::error_code error;
        const auto path = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);
        // When the path cannot be resolved, it is compared as written.
        return error ? file.getFullPathName().toStdString() : path.string();
    }

    static std::optional<Identity> identity (const juce::File& file)
    {
        struct stat info = {};
        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return std::nullopt;
        return Identity{ info.st_dev, info.st_ino };
    }

    std::set<std::string> paths;
    std::set<Identity> identities;
};

// The overall progress of a batch on the terminal: files done and seconds of audio rendered per
// second of wall-clock time, across all files at once.
class BatchProgress
{
public:
    BatchProgress (Console& consoleToUse, int numFiles)
        : console (consoleToUse),
          renderedSeconds (static_cast<size_t> (numFiles), 0.0),
          startMs (juce::Time::getMillisecondCounterHiRes())
    {
    }

    // Replaces rather than adds: fraction times the file's length gives the seconds rendered so
    // far, e.g. 0.25 of a 40 s file is 10 s.
    void update (int file, double fraction, double seconds)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        renderedSeconds[static_cast<size_t> (file)] = fraction * seconds;
        fractions[file] = fraction;
        draw();
    }

    // A finished file leaves the partial list and counts as one whole file, but its rendered
    // seconds stay in the speed sum.
    void fileDone (int file)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        fractions.erase (file);
        ++filesDone;
        draw();
    }

private:
    void draw()
    {
        if (! console.showsProgress())
            return;
        const auto numFiles = static_cast<int> (renderedSeconds.size());
        // Files done plus the fractions of those in progress: two done and one halfway, of four,
        // draws 2.5 / 4 = 0.625.
        double fraction = filesDone;
        for (const auto& [file, done] : fractions)
            fraction += done;
        double seconds = 0.0;
        for (const double rendered : renderedSeconds)
            seconds += rendered;
        // Speed is seconds of audio rendered per second of wall-clock time since the batch
        // started.
        const double elapsed = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
        console.progress ("Rendering: " + juce::String (filesDone) + " of " + juce::String (numFiles) + " files done,", fraction / numFiles,
                          elapsed > 0.0 ? seconds / elapsed : 0.0);
    }

    Console& console;
    std::mutex mutex;
    std::vector<double> renderedSeconds; // per file
    std::map<int, double> fractions;     // of the files being rendered
    int filesDone = 0;
    double startMs;
};

} // namespace

BatchRenderer::BatchRenderer (Console& consoleToUse)
    : console (consoleToUse)
{
}

Status BatchRenderer::render (const juce::StringArray& inputs, const juce::String& outputFolder, const FileRenderRequest& settings,
                              int jobs)
{
    const int numFiles = inputs.size();
    const juce::File folder = resolvePath (outputFolder);
    if (folder.existsAsFile())
        return Status::usage (outputFolder + ": --output-dir names a file, not a folder");

    // Every output's name, checked before any work starts.
    AudioFileFormats formats;
    // With no --format, every output keeps its input's file name and extension.
    juce::AudioFormat* outputFormat = settings.format.isNotEmpty() ? formats.findByName (settings.format) : nullptr;
    std::vector<juce::File> inputFiles;
    std::vector<FileRenderRequest> requests;
    std::map<juce::String, int> outputsTaken; // output path -> input
    for (int i = 0; i < numFiles; ++i)
    {
        const auto inputFile = resolvePath (inputs[i]);
        auto name = inputFile.getFileName();
        // The extension is swapped only when the input's belongs to another known format; an
        // unknown extension is kept as is.
        if (auto* inputFormat = formats.findByExtension (inputFile);
            outputFormat != nullptr && inputFormat != nullptr && inputFormat != outputFormat)
            name = inputFile.getFileNameWithoutExtension() + outputFormat->getFileExtensions()[0];
        const auto outputFile = folder.getChildFile (name);
        // The name shown in messages and given to the render, built from the folder as typed with
        // its trailing slashes removed.
        const auto outputName = outputFolder.trimCharactersAtEnd ("/") + "/" + name;

        // Keyed by full path, so the first input to claim an output is named alongside the second
        // in the error.
        const auto [taken, isNew] = outputsTaken.emplace (outputFile.getFullPathName(), i);
        if (! isNew)
            return Status::usage (inputs[taken->second] + " and " + inputs[i] + ": both would be written to " + outputName +
                                  "; render them in separate runs or rename one");
        inputFiles.push_back (inputFile);
        auto request = settings;
        request.input = inputs[i];
        request.output = outputName;
        requests.push_back (std::move (request));
    }
    // Checked only after every name is known and before the folder is created, so a refused batch
    // writes nothing.
    const InputLocations inputLocations (inputFiles);
    for (int i = 0; i < numFiles; ++i)
        if (inputLocations.contains (resolvePath (requests[static_cast<size_t> (i)].output)))
            return Status::usage (requests[static_cast<size_t> (i)].output + ": would replace an input file; choose another --output-dir");

    if (! folder.isDirectory())
        if (const auto created = folder.createDirectory(); created.failed())
            return Status::failure (outputFolder + ": cannot create the folder: " + created.getErrorMessage());

    // hardware_concurrency may report 0; the clamp below then gives one job.
    if (jobs <= 0)
        jobs = static_cast<int> (std::thread::hardware_concurrency());
    // No more threads than files, since each takes whole files.
    jobs = std::clamp (jobs, 1, std::min (maxJobs, numFiles));

    BatchProgress progress (console, numFiles);
    std::vector<Status> results (static_cast<size_t> (numFiles));
    std::atomic<int> nextFile{ 0 };
    const auto work = [&]
    {
        FileRenderer renderer (console);
        // Each increment of the atomic counter hands out one index, so every file is rendered
        // exactly once whatever the number of threads.
        for (int i = nextFile++; i < numFiles; i = nextFile++)
        {
            auto request = requests[static_cast<size_t> (i)];
            // Captures the index by value, so each callback reports for its own file.
            request.progress = [&progress, i] (double fraction, double seconds) { progress.update (i, fraction, seconds); };
            // Each thread writes only its own slot, so results need no lock; they are read only
            // after every worker has joined.
            auto& result = results[static_cast<size_t> (i)];
            result = renderer.render (request);
            if (! result.ok())
                console.error (result.message);
            progress.fileDone (i);
        }
    };
    std::vector<std::thread> workers;
    for (int j = 1; j < jobs; ++j)
        workers.emplace_back (work);
    // The calling thread works too, so `jobs` threads run in all.
    work();
    for (auto& worker : workers)
        worker.join();
    // Called once, after every worker has stopped drawing.
    console.finishProgress();

    // Exit codes rank by severity, so the largest is the worst; all successes leave 0.
    int worst = exitSuccess;
    juce::StringArray failed;
    for (int i = 0; i < numFiles; ++i)
    {
        const auto& result = results[static_cast<size_t> (i)];
        worst = std::max (worst, result.exitCode);
        if (! result.ok())
            failed.add (inputs[i]);
    }
    if (worst == exitSuccess)
    {
        console.info (juce::String (numFiles) + (numFiles == 1 ? " file" : " files") + " rendered into " + outputFolder);
        return Status::success();
    }
    return { worst, juce::String (failed.size()) + " of " + juce::String (numFiles) + " files failed: " + failed.joinIntoString (", ") };
}

} // namespace brevalon::renderer
