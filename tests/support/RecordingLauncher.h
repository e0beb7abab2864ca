#pragma once

#include "state/Launcher.h"

#include <juce_core/juce_core.h>

namespace brevalon::test
{

// Records what would be opened, in order, and opens nothing. The outcome it reports is
// `handlerAvailable`, told at once.
class RecordingLauncher final : public Launcher
{
public:
    void openUrl (const juce::URL& url, Outcome outcome) override
    {
        urls.add (url.toString (true));
        if (outcome)
            outcome (handlerAvailable);
    }
    void openFile (const juce::File& file, Outcome outcome) override
    {
        files.add (file.getFullPathName());
        if (outcome)
            outcome (handlerAvailable);
    }

    juce::StringArray urls;
    juce::StringArray files;
    bool handlerAvailable = true;
};

} // namespace brevalon::test
