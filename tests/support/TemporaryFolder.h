#pragma once

// Header-only, so test programs of either JUCE build (brevalon_juce or the hosting build) and the
// fuzzers can use it.

#include <juce_core/juce_core.h>

#include <stdexcept>

namespace brevalon::test
{

// A folder of its own under the system's temporary folder, under a unique name (test programs run
// in parallel), removed with everything in it when this goes; links inside are removed, never
// followed. Created at once, unless a test wants to see what happens where it is missing
// (`Creation::byTheTest`). A folder that cannot be created throws, so the test fails there.
class TemporaryFolder
{
public:
    enum class Creation
    {
        now,
        byTheTest
    };

    explicit TemporaryFolder (Creation creation = Creation::now)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("brevalon-test-" + juce::Uuid().toString()))
    {
        if (creation == Creation::now)
            if (const auto result = folder.createDirectory(); result.failed())
                throw std::runtime_error ((folder.getFullPathName() + ": " + result.getErrorMessage()).toStdString());
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& get() const noexcept { return folder; }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // Names of everything in the folder, hidden files included, sorted.
    juce::StringArray contents() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

private:
    juce::File folder;
};

} // namespace brevalon::test
