// brevalon-render: runs the Brevalon processor over audio files offline. See --help.

#include "renderer/BatchRenderer.h"
#include "renderer/CommandLine.h"
#include "renderer/Console.h"
#include "renderer/Demo.h"
#include "renderer/FileRenderer.h"
#include "renderer/FilterTaps.h"
#include "renderer/OutputFile.h"
#include "renderer/PresetSettings.h"

#include <cstdio>

using namespace brevalon::renderer;

namespace
{

// Presets are listed before any preset is applied, so listing does not depend on --preset or a
// saved state.
Status run (Command command, Console& console)
{
    if (command.mode == Command::Mode::listPresets)
    {
        std::fputs (presetList (console).toRawUTF8(), stdout);
        return Status::success();
    }
    // Applied before every other mode, so printTaps, exportIr and demo use the preset's filter
    // settings too.
    if (auto status = applyPresetOrState (command); ! status.ok())
        return status;

    switch (command.mode)
    {
    case Command::Mode::help:
        std::fputs ((helpText() + "\n").toRawUTF8(), stdout);
        return Status::success();
    case Command::Mode::version:
        std::printf ("brevalon-render %s\n", BREVALON_VERSION_STRING);
        return Status::success();
    case Command::Mode::demo:
        return Demo (console).run (command);
    case Command::Mode::printTaps:
        std::fputs (formatTaps (filterTapsFor (command.filter, command.rate)).toRawUTF8(), stdout);
        return Status::success();
    case Command::Mode::exportIr:
        return exportImpulseResponse (command.irFile, command.filter, command.rate, console);
    case Command::Mode::render:
    case Command::Mode::batch:
    // Listed only so the switch names every mode; listPresets has already returned above.
    case Command::Mode::listPresets:
        break;
    }

    FileRenderRequest request;
    request.input = command.input;
    request.output = command.output;
    request.filter = command.filter;
    request.blockSize = command.blockSize;
    request.compensateLatency = command.compensateLatency;
    request.format = command.format;
    request.bits = command.bits;
    request.dither = command.dither;
    // In batch mode the request serves as a template for each input, rendered into outputFolder
    // with the given number of jobs.
    if (command.mode == Command::Mode::batch)
        return BatchRenderer (console).render (command.inputs, command.outputFolder, request, command.jobs);
    return FileRenderer (console).render (request);
}

} // namespace

int main (int argc, char** argv)
{
    // Installed before parsing, so no output can be left unfinished before the handler exists.
    OutputFile::removeUnfinishedOutputsOnSignals();
    const auto parsed = parseCommandLine (std::vector<std::string> (argv + 1, argv + argc));
    Console console (parsed.command.quiet);
    // A parse failure takes the place of running, and its message and exit code are reported the
    // same way.
    const auto status = parsed.status.ok() ? run (parsed.command, console) : parsed.status;
    if (! status.ok())
        console.error (status.message);
    return status.exitCode;
}
