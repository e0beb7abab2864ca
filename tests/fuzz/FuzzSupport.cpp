#include "FuzzSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace brevalon::fuzz
{

// Created on first use (LLVMFuzzerInitialize), removed when the fuzzer exits.
const juce::File& scratchFolder()
{
    static const test::TemporaryFolder folder;
    return folder.get();
}

juce::MemoryBlock toBlock (const uint8_t* data, size_t size)
{
    return juce::MemoryBlock (data, size);
}

juce::String toText (const uint8_t* data, size_t size)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
}

QuillfenTemplateAudioProcessor& processor()
{
    static QuillfenTemplateAudioProcessor instance (SharedFolder (scratchFolder().getChildFile ("Quillfen")),
                                                    QuillfenTemplateAudioProcessor::Settings::inMemory);
    return instance;
}

void requireNormalisedParameters (QuillfenTemplateAudioProcessor& processor)
{
    for (int i = 0; i < processor.getNumHostParameters(); ++i)
    {
        const float value = processor.getHostParameter (i);
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "a parameter outside 0..1");
    }
}

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "Broken by this input: %s\n", what);
        std::abort();
    }
}

} // namespace brevalon::fuzz

// Runs once before the first input: a fresh application-data directory for this process (as the
// test programs' main does), removed when the fuzzer exits.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setenv ("XDG_CONFIG_HOME", brevalon::fuzz::scratchFolder().getFullPathName().toRawUTF8(), 1);
    return 0;
}
