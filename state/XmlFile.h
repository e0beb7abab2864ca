#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace brevalon
{

// Reading and writing the XML files of the shared folder, which other instances, other products
// of the maker and the user (by hand or through links into a dotfiles folder) share.
namespace XmlFile
{

enum class Content
{
    missing,
    unreadable, // exists, but does not parse or is rejected by the XML guard
    parsed
};

// Reads and parses the file through the XML guard; `document` is set only for parsed content.
Content read (const juce::File& file, std::unique_ptr<juce::XmlElement>& document);

// The document as the shared files hold it: UTF-8 declaration, no DTD, lines wrapped at 255.
juce::MemoryBlock serialise (const juce::XmlElement& document);

// The file a chain of symbolic links ends at (the file itself when it is no link).
juce::File resolveLinks (const juce::File& file);

// Replaces the file's content with `bytes`: written into a temporary file beside the link
// target and renamed over it only when complete, so a reader never sees a half-written file and
// a symbolic link stays a link. The file keeps its permissions. On failure the file is as it
// was and the result says what failed, with the system's reason.
juce::Result write (const juce::File& file, const juce::MemoryBlock& bytes);

// Whether `candidate` is a temporary file that write() makes for `file` (".NAME_tempHEX.EXT").
bool isTemporaryFor (const juce::File& file, const juce::File& candidate);

// Deletes the temporary files of write() left beside the link target of `file` by a writer that
// did not finish (a crash, a killed process) and last modified at least `minimumAge` ago.
// Only for callers that hold the file's write lock: then no writer of this product is busy.
void removeStaleTemporaries (const juce::File& file, juce::RelativeTime minimumAge);

} // namespace XmlFile
} // namespace brevalon
