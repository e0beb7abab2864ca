#pragma once

#include "renderer/Console.h"
#include "renderer/FileRenderer.h"

namespace brevalon::renderer
{

// Renders several files into one folder: DIR/<input's name> for each, with the extension of the
// output format when --format names another one. Checks every name before any work starts (two
// inputs that would write the same output, an output that would replace an input), then renders
// up to `jobs` files at once, each through FileRenderer exactly as a single render, so every
// output is the one a render of that file alone gives. A file that fails is named, leaves no
// output, and the others still finish; the exit status is the worst one.
class BatchRenderer
{
public:
    static constexpr int maxJobs = 32;

    explicit BatchRenderer (Console& console);

    // `settings` holds what applies to every file; its input and output are ignored.
    // jobs: 1..maxJobs, or 0 for one per processor core.
    Status render (const juce::StringArray& inputs, const juce::String& outputFolder, const FileRenderRequest& settings, int jobs);

private:
    Console& console;
};

} // namespace brevalon::renderer
