/*
 * Reads, serialises and replaces the shared XML files. read() parses through XmlGuard and tells a
 * missing file from an unreadable one. serialise() makes the bytes that write() stores. write(),
 * isTemporaryFor() and removeStaleTemporaries() each first follow symbolic links with
 * resolveLinks(). As a result, the temporary file lies beside the real target and is named after
 * it, which is how the cleanup finds what an unfinished write() left behind. The cleanup relies on
 * no write being in progress.
 */
#include "state/XmlFile.h"

#include "state/XmlGuard.h"

#include <cerrno>
#include <cstring>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace brevalon::XmlFile
{

Content read (const juce::File& file, std::unique_ptr<juce::XmlElement>& document)
{
    // The pointer is cleared first, so a missing or unreadable file never leaves an earlier
    // document in the caller's pointer.
    document.reset();
    if (! file.existsAsFile())
        return Content::missing;
    document = XmlGuard::parseFile (file);
    // A null result from the guard means the file exists but failed to parse or was rejected, so
    // it counts as unreadable rather than missing.
    return document != nullptr ? Content::parsed : Content::unreadable;
}

juce::MemoryBlock serialise (const juce::XmlElement& document)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 255;
    juce::MemoryBlock bytes;
    {
        // The stream is destroyed at the end of this scope, before bytes is returned, so the block
        // holds exactly what was written.
        juce::MemoryOutputStream stream (bytes, false);
        document.writeTo (stream, format);
    }
    return bytes;
}

juce::File resolveLinks (const juce::File& file)
{
    // Bounded, as the system bounds it: a loop of links resolves to where the count runs out.
    constexpr int maxLinks = 40;
    auto target = file;
    // A link to a link to a file resolves in two steps. A chain longer than maxLinks stops at
    // whatever the fortieth step reached.
    for (int i = 0; i < maxLinks && target.isSymbolicLink(); ++i)
        target = target.getLinkedTarget();
    return target;
}

namespace
{
// The system's text for the last failed call.
juce::String lastSystemError()
{
    // This reads errno when it is called, so it must be called right after the call that failed.
    return juce::String (std::strerror (errno));
}

// The new file takes the permissions of the one it replaces (a private 0600 file stays private).
void copyPermissions (const juce::File& from, const juce::File& to)
{
#if JUCE_WINDOWS
    juce::ignoreUnused (from, to);
#else
    struct stat info;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    // If stat fails, the temporary file keeps the permissions it was created with.
    if (::stat (from.getFullPathName().toRawUTF8(), &info) == 0)
        ::chmod (to.getFullPathName().toRawUTF8(), info.st_mode & 07777);
#endif
}
} // namespace

juce::Result write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // Resolving first makes the rename replace the file the link points at, not the link itself.
    const auto target = resolveLinks (file);
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return juce::Result::fail (folder.getFullPathName() + " is not a folder");

    // The hidden temporary sits in the target's folder. Its name has the form that
    // isTemporaryFor() matches. Each early return below lets TemporaryFile delete it, leaving the
    // target untouched.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // Cleared so that a failed write reports its own error, not one left over from an earlier
        // call.
        errno = 0;
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return juce::Result::fail ("cannot write in " + folder.getFullPathName() + ": " + out.getStatus().getErrorMessage());
        if (! out.write (bytes.getData(), bytes.getSize()))
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": " + lastSystemError());
        out.flush();
        if (out.getStatus().failed())
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": " + out.getStatus().getErrorMessage());
    }
    // A size that differs from the byte count catches a short write the stream did not report,
    // such as a full disk.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (bytes.getSize()))
        return juce::Result::fail ("cannot write " + target.getFullPathName() + ": the disk took only part of it");
    // Only an existing target has permissions to pass on. A new file keeps the default ones.
    if (target.existsAsFile())
        copyPermissions (target, temporary.getFile());
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot replace " + target.getFullPathName() + ": " + lastSystemError());
    return juce::Result::ok();
}

bool isTemporaryFor (const juce::File& file, const juce::File& candidate)
{
    const auto target = resolveLinks (file);
    // For the target "settings.xml", the prefix is ".settings_temp" and the extension is ".xml".
    const auto prefix = "." + target.getFileNameWithoutExtension() + "_temp";
    const auto extension = target.getFileExtension();
    const auto name = candidate.getFileName();
    // The length test requires at least one character between prefix and extension, so
    // ".settings_temp.xml" is rejected.
    if (! name.startsWith (prefix) || ! name.endsWith (extension) || name.length() <= prefix.length() + extension.length())
        return false;
    // ".settings_temp3f9a.xml" leaves "3f9a" and matches. Uppercase hex or any other character
    // makes the name not match.
    return name.substring (prefix.length(), name.length() - extension.length()).containsOnly ("0123456789abcdef");
}

void removeStaleTemporaries (const juce::File& file, juce::RelativeTime minimumAge)
{
    const auto target = resolveLinks (file);
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return;
    // A file counts as stale only if it was modified at or before this cutoff. Younger temporaries
    // are left alone.
    const auto latest = juce::Time::getCurrentTime() - minimumAge;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto& candidate = entry.getFile();
        // Symbolic links whose names match the pattern are skipped, so only regular files are ever
        // deleted.
        if (isTemporaryFor (target, candidate) && ! candidate.isSymbolicLink() && entry.getModificationTime() <= latest)
            candidate.deleteFile();
    }
}

} // namespace brevalon::XmlFile
