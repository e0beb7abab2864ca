#pragma once

#include <juce_core/juce_core.h>

namespace brevalon
{

// The one rule by which preset names compare without regard to case: the naming dialogs, the
// state engine and the renderer's --preset all use it. Letters of the Latin, Greek and Cyrillic
// alphabets fold to lower case by a fixed table, independent of the system's locale, so
// "MÄRZ MASTER" names "März Master" everywhere.
namespace PresetNames
{

// The character's lower-case form for comparing (simple case folding); others unchanged.
juce::juce_wchar fold (juce::juce_wchar character) noexcept;

// Whether two names are the same without regard to case.
bool same (const juce::String& a, const juce::String& b);

} // namespace PresetNames
} // namespace brevalon
