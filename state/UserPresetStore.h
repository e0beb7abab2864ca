#pragma once

#include "state/CrossProcessLock.h"
#include "state/SharedFolder.h"
#include "state/XmlFile.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace brevalon
{

class ParamManager;
class PresetRecord;

// The global user presets: the file in the shared folder ("Brevalon.conf") that every instance
// reads at start-up and updates when the user saves, overwrites or deletes a preset, and the
// user slots of the program list that hold them.
//
// The file is shared: only the entries numbered for the user slots (1000..) are read, and a
// write changes only its own entry, so what other products or versions keep there stays. The
// entry of a number is the first one carrying it, for every reader and writer. A write replaces
// the file in one rename, so a crash or a concurrent reader never sees a half-written file, and
// a file that does not parse is never written over. The file is the truth for the user slots:
// an entry that the file holds under another name than this instance last saw there (another
// instance or program replaced it) is never overwritten or deleted from here.
//
// All instances in the process share one recursive lock around reading and writing the file
// (taken after an engine's lock, never before). Every change of the file also holds an advisory
// lock on "<file>.lock" beside it, so other processes' read-modify-writes wait for it.
class UserPresetStore
{
public:
    // How a change of the file came out.
    struct Outcome
    {
        enum Kind
        {
            done,
            noFreeSlot,        // every user slot of the file is in use
            unreadable,        // the file exists but does not parse: it is never written over
            notWritten,        // the folder or the file could not be written; `reason` says why
            replacedElsewhere, // the file holds another preset, `nameInFile`, in that slot now
            nameRefused        // the name is empty or another program already has it
        };

        Kind kind = done;
        juce::String reason;
        juce::String nameInFile;

        bool ok() const noexcept { return kind == done; }
    };

    UserPresetStore (SharedFolder folder, const juce::String& fileName);

    static juce::CriticalSection& getFileLock() noexcept;

    // Holds the process-wide lock and the file's lock for other processes while it lives; with
    // `createFolder` it first creates the shared folder, so the lock file has a place.
    class WriteAccess
    {
    public:
        WriteAccess (const UserPresetStore& store, bool createFolder);
        ~WriteAccess();

    private:
        const juce::ScopedLock processLock;
        CrossProcessLock& lock;

        JUCE_DECLARE_NON_COPYABLE (WriteAccess)
    };

    const juce::String& getFileName() const noexcept { return fileName; }
    const juce::File& getFile() const noexcept { return file; }
    // Creates the shared folder when it is missing; true when it exists afterwards.
    bool createFolder() const { return folder.createIfMissing(); }

    // Reads every preset of the file into its user slot (the program's name and values, and
    // its active flag).
    void load (ParamManager& model);
    // The lowest user slot that the file does not use, or -1 when all are used. The file
    // decides, so presets saved by other instances count.
    int firstFreeSlot (const ParamManager& model) const;
    // False when the file exists but cannot be read: it is never written over (it may hold
    // presets a later version or the user wrote), so nothing can be saved into it.
    bool isWritable() const;
    // True when the file holds a preset, not deleted, in that slot.
    bool holdsPreset (const ParamManager& model, int slot) const;
    // Writes the preset's name and values into the slot's entry (made anew, or undeleted and
    // reused). Refused when the file holds another preset there than this instance last saw.
    Outcome write (const ParamManager& model, int slot, const PresetRecord& preset);
    // Marks the slot's entry deleted; done without writing when the file does not hold it.
    // Refused when the file holds another preset there than this instance last saw.
    Outcome markDeleted (const ParamManager& model, int slot);
    // The slot back to its placeholder, then filled from the file again when the file still
    // holds its preset: another instance may have changed or deleted it.
    void reload (ParamManager& model, int slot);
    // After a host chunk was read: the names its user slots carry are the presets this
    // instance knows in those slots.
    void rememberNames (const ParamManager& model);

private:
    XmlFile::Content read (std::unique_ptr<juce::XmlElement>& document) const;
    // Reads the file; its "presets" element when it parses and its root is the maker's, or null.
    const juce::XmlElement* readPresetsOfMakerFile (std::unique_ptr<juce::XmlElement>& document) const;
    static const juce::XmlElement* findEntry (const juce::XmlElement& presets, int number);
    static juce::XmlElement* findEntry (juce::XmlElement& presets, int number);
    static const juce::XmlElement* findPreset (const juce::XmlElement& presets, int number);
    static void readPreset (ParamManager& model, const juce::XmlElement& preset, int slot);
    // The name of the preset the entry holds: empty for a missing or deleted entry.
    static juce::String presetNameOf (const juce::XmlElement* entry);
    // Whether the file's entry is one this instance may change: absent, deleted, or holding
    // the preset this instance last saw in the slot.
    bool isKnown (const ParamManager& model, int slot, const juce::XmlElement* entry) const;
    juce::String& knownName (const ParamManager& model, int slot);
    const juce::String& knownName (const ParamManager& model, int slot) const;
    Outcome replaceFile (const juce::XmlElement& document) const;

    SharedFolder folder;
    juce::String fileName;
    juce::File file;
    mutable CrossProcessLock crossProcessLock;
    // Per user slot: the name of the preset the file held there when this instance last read
    // or wrote it (empty: none).
    std::vector<juce::String> knownNames;
};

} // namespace brevalon
