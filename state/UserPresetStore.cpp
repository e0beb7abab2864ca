/*
 * Keeps the user slots of the program list in step with a preset file that several instances and
 * processes share. Loading reads each user slot's entry and remembers, in knownNames, the name it
 * saw there. write and markDeleted hold WriteAccess and re-read the file. They then refuse through
 * isKnown when the entry now carries another name, change that one entry, and replace the whole
 * file. reload resets a slot and fills it again from the file. knownNames changes only after a
 * file operation succeeds or a slot is re-read.
 */
#include "state/UserPresetStore.h"

#include "state/ParamManager.h"
#include "state/StateXml.h"
#include "state/XmlLookup.h"

namespace brevalon
{

UserPresetStore::UserPresetStore (SharedFolder folder_, const juce::String& fileName_)
    : folder (std::move (folder_)),
      fileName (fileName_),
      file (folder.getFile (fileName_)),
      crossProcessLock (folder.getFile (fileName_ + ".lock"))
{
}

juce::CriticalSection& UserPresetStore::getFileLock() noexcept
{
    // A function-local static gives one lock to every instance in the process.
    // juce::CriticalSection is re-entrant, so read() can take it again while WriteAccess or a
    // caller already holds it.
    static juce::CriticalSection fileLock;
    return fileLock;
}

UserPresetStore::WriteAccess::WriteAccess (const UserPresetStore& store, bool createFolder)
    : processLock (getFileLock()),
      lock (store.crossProcessLock)
{
    if (createFolder)
        store.folder.createIfMissing();
    lock.enter();
}

UserPresetStore::WriteAccess::~WriteAccess()
{
    lock.exit();
}

XmlFile::Content UserPresetStore::read (std::unique_ptr<juce::XmlElement>& document) const
{
    const juce::ScopedLock sl (getFileLock());
    return XmlFile::read (file, document);
}

const juce::XmlElement* UserPresetStore::readPresetsOfMakerFile (std::unique_ptr<juce::XmlElement>& document) const
{
    // Here the root must carry the maker's name, ignoring case, unlike write(), which accepts any
    // root.
    if (read (document) != XmlFile::Content::parsed || ! document->getTagName().equalsIgnoreCase (StateXml::makerName))
        return nullptr;
    return XmlLookup::findChild (*document, StateXml::presetsTag);
}

const juce::XmlElement* UserPresetStore::findEntry (const juce::XmlElement& presets, int number)
{
    // The first matching entry wins. An entry without a number attribute is skipped whatever
    // getInt would return for it.
    for (auto* preset = presets.getFirstChildElement(); preset != nullptr; preset = preset->getNextElement())
        if (preset->getTagName().equalsIgnoreCase (StateXml::presetTag) &&
            XmlLookup::findAttribute (*preset, StateXml::numberAttribute) != nullptr &&
            XmlLookup::getInt (*preset, StateXml::numberAttribute) == number)
            return preset;
    return nullptr;
}

juce::XmlElement* UserPresetStore::findEntry (juce::XmlElement& presets, int number)
{
    // The const_cast is sound because presets itself is non-const here.
    return const_cast<juce::XmlElement*> (findEntry (static_cast<const juce::XmlElement&> (presets), number));
}

const juce::XmlElement* UserPresetStore::findPreset (const juce::XmlElement& presets, int number)
{
    const auto* entry = findEntry (presets, number);
    // An entry marked deleted counts as no preset.
    return entry != nullptr && ! XmlLookup::getBool (*entry, StateXml::deletedAttribute) ? entry : nullptr;
}

void UserPresetStore::readPreset (ParamManager& model, const juce::XmlElement& preset, int slot)
{
    const auto* name = XmlLookup::findAttribute (preset, StateXml::nameAttribute);
    // A missing name attribute renames the slot to an empty string.
    model.programs.rename (slot, name != nullptr ? *name : juce::String());
    auto& program = model.programs[slot];
    StateXml::readValues (model, preset, program);
    // The values now equal the file's, so the program is marked clean.
    program.dirty = false;
}

void UserPresetStore::load (ParamManager& model)
{
    std::unique_ptr<juce::XmlElement> document;
    const auto* presets = readPresetsOfMakerFile (document);
    if (presets == nullptr)
        return;
    // Only the user slots: the file is shared, and its other entries must not reach the factory programs.
    for (int slot = model.programs.getFactoryProgramCount(); model.programs.isUserSlot (slot); ++slot)
        if (const auto* preset = findPreset (*presets, model.programs.presetNumberFor (slot)))
        {
            readPreset (model, *preset, slot);
            // Remembering the name lets later writes and deletes from this instance pass isKnown
            // for this entry.
            knownName (model, slot) = model.programs[slot].getName();
        }
}

void UserPresetStore::rememberNames (const ParamManager& model)
{
    // Inactive slots keep whatever name was remembered before.
    for (int slot = model.programs.getFactoryProgramCount(); model.programs.isUserSlot (slot); ++slot)
        if (model.programs[slot].active)
            knownName (model, slot) = model.programs[slot].getName();
}

juce::String& UserPresetStore::knownName (const ParamManager& model, int slot)
{
    // Grows lazily to the user slot count and never shrinks. The index is slot minus the factory
    // count; with 128 factory programs, slot 130 uses index 2.
    const auto count = static_cast<size_t> (juce::jmax (0, model.programs.getUserSlotCount()));
    if (knownNames.size() < count)
        knownNames.resize (count);
    return knownNames[static_cast<size_t> (slot - model.programs.getFactoryProgramCount())];
}

const juce::String& UserPresetStore::knownName (const ParamManager& model, int slot) const
{
    // This overload never grows the vector. A slot past its end reads as an empty known name.
    static const juce::String none;
    const auto index = static_cast<size_t> (slot - model.programs.getFactoryProgramCount());
    return index < knownNames.size() ? knownNames[index] : none;
}

juce::String UserPresetStore::presetNameOf (const juce::XmlElement* entry)
{
    if (entry == nullptr || XmlLookup::getBool (*entry, StateXml::deletedAttribute))
        return {};
    const auto* name = XmlLookup::findAttribute (*entry, StateXml::nameAttribute);
    return name != nullptr ? *name : juce::String();
}

bool UserPresetStore::isKnown (const ParamManager& model, int slot, const juce::XmlElement* entry) const
{
    // An empty name in the file (absent, deleted or unnamed) always permits the change. If "Pad"
    // is remembered and the file says "Lead", this is false, and write returns replacedElsewhere
    // with "Lead".
    const auto inFile = presetNameOf (entry);
    return inFile.isEmpty() || inFile == knownName (model, slot);
}

UserPresetStore::Outcome UserPresetStore::replaceFile (const juce::XmlElement& document) const
{
    // The directory is checked as well as the result, since a path that exists but is not a folder
    // must also stop the write.
    if (const auto created = folder.getFolder().createDirectory(); created.failed() || ! folder.getFolder().isDirectory())
    {
        // Say what stands in the way: a part of the path that is a file, or the system's reason.
        auto blocker = folder.getFolder();
        // Walks up to the first existing ancestor. A root is its own parent, which ends the loop.
        while (! blocker.exists() && blocker.getParentDirectory() != blocker)
            blocker = blocker.getParentDirectory();
        const auto reason = blocker.isDirectory() ? created.getErrorMessage() : blocker.getFullPathName() + " is a file, not a folder";
        return { Outcome::notWritten, "cannot create the folder " + folder.getFolder().getFullPathName() + ": " + reason, {} };
    }
    // Under the write lock no writer of this product is busy: a temporary file left beside the
    // file is one a crash left behind. The age spares one that an older version writes just now.
    XmlFile::removeStaleTemporaries (file, juce::RelativeTime::seconds (10.0));
    const auto written = XmlFile::write (file, XmlFile::serialise (document));
    if (written.failed())
        return { Outcome::notWritten, written.getErrorMessage(), {} };
    // A default Outcome is done.
    return {};
}

bool UserPresetStore::isWritable() const
{
    std::unique_ptr<juce::XmlElement> document;
    // A missing file counts as writable, since write() creates it.
    return read (document) != XmlFile::Content::unreadable;
}

int UserPresetStore::firstFreeSlot (const ParamManager& model) const
{
    // The lock spans both the read and the search. An unreadable file, an unparsed one, or one
    // without a presets element yields the first user slot.
    const juce::ScopedLock fl (getFileLock());
    std::unique_ptr<juce::XmlElement> document;
    const juce::XmlElement* presets = nullptr;
    if (read (document) == XmlFile::Content::parsed)
        presets = XmlLookup::findChild (*document, StateXml::presetsTag);
    const int first = model.programs.getFactoryProgramCount();
    if (presets == nullptr)
        return first;

    for (int slot = first; model.programs.isUserSlot (slot); ++slot)
        if (findPreset (*presets, model.programs.presetNumberFor (slot)) == nullptr)
            return slot;
    return -1;
}

bool UserPresetStore::holdsPreset (const ParamManager& model, int slot) const
{
    const juce::ScopedLock fl (getFileLock());
    std::unique_ptr<juce::XmlElement> document;
    if (read (document) != XmlFile::Content::parsed)
        return false;
    const auto* presets = XmlLookup::findChild (*document, StateXml::presetsTag);
    return presets != nullptr && findPreset (*presets, model.programs.presetNumberFor (slot)) != nullptr;
}

UserPresetStore::Outcome UserPresetStore::write (const ParamManager& model, int slot, const PresetRecord& preset)
{
    // The folder is created so the lock file can exist. The lock is held until return, covering
    // the whole read-modify-write.
    const WriteAccess access (*this, true);
    const int number = model.programs.presetNumberFor (slot);
    auto fillPreset = [&] (juce::XmlElement& entry)
    {
        entry.setAttribute (StateXml::numberAttribute, number);
        entry.setAttribute (StateXml::nameAttribute, preset.getName());
        StateXml::writeValues (model, entry, preset, true);
    };

    std::unique_ptr<juce::XmlElement> document;
    switch (read (document))
    {
    case XmlFile::Content::parsed:
    {
        // Whatever the root is called: its "presets" are ours.
        auto* presets = XmlLookup::findChild (*document, StateXml::presetsTag);
        if (presets == nullptr)
            presets = document->createNewChildElement (StateXml::presetsTag);
        // The first entry with the number is reused even when it is marked deleted.
        if (auto* entry = findEntry (*presets, number))
        {
            // The refusal comes before any change, so the document is discarded unwritten.
            if (! isKnown (model, slot, entry))
                return { Outcome::replacedElsewhere, {}, presetNameOf (entry) };
            if (XmlLookup::getBool (*entry, StateXml::deletedAttribute))
                entry->setAttribute (StateXml::deletedAttribute, 0);
            fillPreset (*entry);
        }
        else
        {
            fillPreset (*presets->createNewChildElement (StateXml::presetTag));
        }
        break;
    }
    case XmlFile::Content::missing:
        // A new file gets the maker's root name, so readPresetsOfMakerFile accepts it later.
        document = std::make_unique<juce::XmlElement> (StateXml::makerName);
        fillPreset (*document->createNewChildElement (StateXml::presetsTag)->createNewChildElement (StateXml::presetTag));
        break;
    case XmlFile::Content::unreadable:
        return { Outcome::unreadable, {}, {} }; // never written over: it may hold presets a later version or the user wrote
    }
    const auto outcome = replaceFile (*document);
    // The remembered name changes only on success, so a failed write leaves the earlier name in
    // force.
    if (outcome.ok())
        knownName (model, slot) = preset.getName();
    return outcome;
}

UserPresetStore::Outcome UserPresetStore::markDeleted (const ParamManager& model, int slot)
{
    // Deleting never creates the shared folder.
    const WriteAccess access (*this, false);
    std::unique_ptr<juce::XmlElement> document;
    switch (read (document))
    {
    case XmlFile::Content::missing:
        // With no file there is nothing to mark, so the slot is simply forgotten.
        knownName (model, slot) = {};
        return {};
    case XmlFile::Content::unreadable:
        return { Outcome::unreadable, {}, {} };
    case XmlFile::Content::parsed:
        break;
    }
    auto* presets = XmlLookup::findChild (*document, StateXml::presetsTag);
    // Without a presets element the entry is null, isKnown passes, and nothing is written.
    auto* entry = presets != nullptr ? findEntry (*presets, model.programs.presetNumberFor (slot)) : nullptr;
    if (! isKnown (model, slot, entry))
        return { Outcome::replacedElsewhere, {}, presetNameOf (entry) };
    // An entry already deleted is not written again, yet the slot is still forgotten below.
    if (entry != nullptr && ! XmlLookup::getBool (*entry, StateXml::deletedAttribute))
    {
        entry->setAttribute (StateXml::deletedAttribute, 1);
        // On failure the remembered name stays, matching the unchanged file.
        if (auto outcome = replaceFile (*document); ! outcome.ok())
            return outcome;
    }
    knownName (model, slot) = {};
    return {};
}

void UserPresetStore::reload (ParamManager& model, int slot)
{
    const juce::ScopedLock fl (getFileLock());
    // Until the file is read, the slot is an inactive, clean placeholder with no remembered name.
    // An unreadable file, or one without this preset, leaves it so.
    model.programs.revert (slot);
    auto& program = model.programs[slot];
    program.applyTo (model);
    program.dirty = false;
    program.active = false;
    knownName (model, slot) = {};

    std::unique_ptr<juce::XmlElement> document;
    const auto* presets = readPresetsOfMakerFile (document);
    if (presets == nullptr)
        return;
    const auto* entry = findEntry (*presets, model.programs.presetNumberFor (slot));
    // Uses the entry even when deleted; presetNameOf then gives empty, so a later save is not
    // refused.
    knownName (model, slot) = presetNameOf (entry);
    if (const auto* preset = findPreset (*presets, model.programs.presetNumberFor (slot)))
    {
        readPreset (model, *preset, slot);
        // Applied again so the model carries the file's values, not the placeholder's.
        program.applyTo (model);
    }
}

} // namespace brevalon
