/*
 * Holds the parameter model, its undo controller and the user-preset store behind one lock. Editor
 * actions take the lock, record an undo entry before changing the model, then refresh the derived
 * flags statesEqual and programModified, and set historyChanged when the history moved. Host
 * automation is the exception: it takes no lock and only sets the flags. Host state travels as an
 * XML document, written by writeState and read by readState. User-preset saves and deletes first
 * write the store's file and change the programs only when that succeeds.
 */
#include "state/StateEngine.h"

#include "params/Parameter.h"
#include "state/ParamManager.h"
#include "state/PresetNames.h"
#include "state/StateDocument.h"
#include "state/StateXml.h"

namespace brevalon
{

StateEngine::StateEngine (std::unique_ptr<ParamManager> modelToOwn, const juce::String& userPresetFileName, SharedFolder sharedFolder)
    : model (std::move (modelToOwn)),
      userPresets (std::move (sharedFolder), userPresetFileName),
      undoController (*model)
{
    // User presets are loaded before any program is applied, so the current program's values come
    // from the loaded presets. Every program's dirty flag is cleared only after the load.
    userPresets.load (*model);
    for (int p = 0; p < model->programs.getCount(); ++p)
        model->programs[p].dirty = false;
    auto& current = model->programs.getCurrent();
    current.applyTo (*model);
    model->states.resetTo (current);
    recomputeFlags();
}

StateEngine::~StateEngine() = default;

void StateEngine::setMillisecondClock (std::function<uint32_t()> clock)
{
    const juce::ScopedLock sl (lock);
    undoController.setMillisecondClock (std::move (clock));
}

bool StateEngine::takePresetsChanged() noexcept
{
    return model->programs.takePresetsChanged();
}

bool StateEngine::takeProgramChanged() noexcept
{
    return model->programs.takeProgramChanged();
}

int StateEngine::getCurrentProgram() const noexcept
{
    return model->programs.getCurrentIndex();
}

bool StateEngine::isBActive() const noexcept
{
    return model->states.isBActive();
}

bool StateEngine::isLinked() const noexcept
{
    return model->states.isLinked();
}

void StateEngine::recomputeStatesEqual()
{
    statesEqual = model->currentEqualsInactiveState();
}

void StateEngine::recomputeProgramModified()
{
    programModified = model->currentProgramDiffersFromReference();
}

void StateEngine::recomputeFlags()
{
    recomputeStatesEqual();
    recomputeProgramModified();
}

void StateEngine::sync()
{
    const juce::ScopedLock sl (lock);
    model->sync();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> StateEngine::createStateDocument()
{
    auto root = std::make_unique<juce::XmlElement> (StateXml::documentTag);
    writeState (*root);
    return root;
}

void StateEngine::restoreFromDocument (const juce::XmlElement* root)
{
    // The tag match ignores case. A null root or a foreign tag is not an error: it resets to the
    // stored programs.
    if (root != nullptr && root->getTagName().equalsIgnoreCase (StateXml::documentTag))
        readState (*root);
    else
        resetToStoredPrograms();
}

void StateEngine::writeState (juce::XmlElement& root)
{
    const juce::ScopedLock sl (lock);
    model->sync();
    StateDocument::write (*model, root);
    undoController.write (root);
}

void StateEngine::readState (const juce::XmlElement& root)
{
    const juce::ScopedLock sl (lock);
    StateDocument::read (*model, root);
    {
        // The store's file lock is taken inside the engine lock, so the order is engine lock
        // first, then file lock.
        const juce::ScopedLock fl (UserPresetStore::getFileLock());
        userPresets.rememberNames (*model);
    }
    model->sync();
    model->programs.select (model->programs.getCurrentIndex());
    // The history the document carries is appended to the undo controller rather than replacing
    // it.
    undoController.append (root);
    recomputeFlags();
    historyChanged = true;
}

void StateEngine::resetToStoredPrograms()
{
    const juce::ScopedLock sl (lock);
    model->programs.revertAll();
    model->states.setBActive (false);
    auto& first = model->programs.getCurrent();
    first.applyTo (*model);
    model->states.resetTo (first);
    recomputeFlags();
}

void StateEngine::writeParameterValues (juce::XmlElement& element, bool withLogical) const
{
    const juce::ScopedLock sl (lock);
    // The values are gathered from the parameters into a temporary record, so edits not yet stored
    // in a program are included.
    PresetRecord current (model->getCount());
    current.storeCurrentValues (*model);
    StateXml::writeValues (*model, element, current, withLogical);
}

void StateEngine::loadParameterValuesWithUndo (const juce::XmlElement& element)
{
    const juce::ScopedLock sl (lock);
    undoController.record (UndoEntry::presetValues);
    // Starting from defaults means a parameter that the element does not name goes to its default
    // instead of keeping its present value.
    auto values = StateXml::defaults (*model);
    StateXml::readValues (*model, element, values);
    model->setAllParameters (values.getValues());
    recomputeStatesEqual();
    programModified = false;
    historyChanged = true;
}

//==============================================================================
void StateEngine::setValueFromHost (int parameterIndex, float normalised)
{
    // Hosts may automate from the audio thread: no lock here. The value and its change flags
    // are atomic, and so are the two derived flags.
    model->getParameterAt (parameterIndex)->setNormalised (normalised);
    // Both flags are set without comparing values. They are recomputed only at the next locked
    // call that runs recomputeFlags or recomputeStatesEqual.
    statesEqual = false;
    programModified = true;
}

void StateEngine::setValueWithUndo (int parameterIndex, float normalised)
{
    const juce::ScopedLock sl (lock);
    // historyChanged is set only when the controller reports that it recorded an entry.
    if (undoController.recordValueChange (parameterIndex))
        historyChanged = true;
    model->getParameterAt (parameterIndex)->setNormalised (normalised);
    statesEqual = false;
    programModified = true;
}

void StateEngine::beginGesture (int parameterIndex)
{
    const juce::ScopedLock sl (lock);
    if (undoController.beginGesture (parameterIndex))
        historyChanged = true;
}

void StateEngine::endGesture (int parameterIndex)
{
    const juce::ScopedLock sl (lock);
    // statesEqual is recomputed only for a gesture that ended with an entry. programModified stays
    // true from the value changes.
    if (undoController.endGesture (parameterIndex))
    {
        recomputeStatesEqual();
        historyChanged = true;
    }
}

//==============================================================================
bool StateEngine::canUndo() const
{
    const juce::ScopedLock sl (lock);
    return undoController.canUndo();
}

bool StateEngine::canRedo() const
{
    const juce::ScopedLock sl (lock);
    return undoController.canRedo();
}

void StateEngine::undo()
{
    stepHistory (true);
}

void StateEngine::redo()
{
    stepHistory (false);
}

void StateEngine::stepHistory (bool backwards)
{
    const juce::ScopedLock sl (lock);
    // When the controller cannot step, nothing changed: flags and historyChanged are left alone.
    if (! undoController.step (backwards))
        return;
    recomputeFlags();
    historyChanged = true;
}

juce::String StateEngine::getUndoDescription() const
{
    const juce::ScopedLock sl (lock);
    return undoController.getUndoDescription();
}

juce::String StateEngine::getRedoDescription() const
{
    const juce::ScopedLock sl (lock);
    return undoController.getRedoDescription();
}

int StateEngine::forgetProgram (int program)
{
    const juce::ScopedLock sl (lock);
    // Set unconditionally. The returned index comes from the controller; deleteCurrentUserPreset
    // switches to it.
    historyChanged = true;
    return undoController.forgetProgram (program);
}

//==============================================================================
bool StateEngine::isAvailable (int index) const
{
    const juce::ScopedLock sl (lock);
    return model->programs.isAvailable (index);
}

void StateEngine::selectProgram (int index)
{
    const juce::ScopedLock sl (lock);
    undoController.record (UndoEntry::programChange);
    model->switchToProgram (index);
    recomputeFlags();
    historyChanged = true;
}

int StateEngine::previousAvailable() const
{
    const juce::ScopedLock sl (lock);
    return model->programs.previousAvailable();
}

int StateEngine::nextAvailable() const
{
    const juce::ScopedLock sl (lock);
    return model->programs.nextAvailable();
}

bool StateEngine::previousProgram()
{
    return stepProgram (true);
}

bool StateEngine::nextProgram()
{
    return stepProgram (false);
}

bool StateEngine::stepProgram (bool down)
{
    const juce::ScopedLock sl (lock);
    const int target = down ? model->programs.previousAvailable() : model->programs.nextAvailable();
    // The entry is recorded before the target is known to exist. With no available program (target
    // -1) it is removed again, so no empty undo step remains. The flags and historyChanged are
    // refreshed in both cases.
    undoController.record (UndoEntry::programChange);
    if (target >= 0)
        model->switchToProgram (target);
    else
        undoController.removeNewest();
    recomputeFlags();
    historyChanged = true;
    return target >= 0;
}

void StateEngine::renameProgram (int index, const juce::String& newName)
{
    const juce::ScopedLock sl (lock);
    if (! model->programs.isValidIndex (index))
        return;
    // Program 0 keeps its name until a program was selected.
    // Nothing to record, and the redo entries stay, when the name would not change.
    const bool guarded = index == 0 && ! model->programs.wasSelected();
    if (guarded || model->programs[index].getName() == newName)
        return;
    const bool isCurrent = index == model->programs.getCurrentIndex();
    // Only renaming the current program is undoable and sets historyChanged. programModified
    // becomes true for any rename.
    if (isCurrent)
        undoController.record (UndoEntry::presetName);
    model->programs.rename (index, newName);
    programModified = true;
    if (isCurrent)
        historyChanged = true;
}

juce::String StateEngine::getCurrentProgramName() const
{
    const juce::ScopedLock sl (lock);
    return model->programs.getCurrent().getName();
}

juce::String StateEngine::getProgramNameForDisplay (int index) const
{
    const juce::ScopedLock sl (lock);
    const auto* program = model->programs.at (index);
    const auto name = program != nullptr ? program->getName() : juce::String();
    // An invalid index and an empty name both show as "N/A".
    return name.isEmpty() ? juce::String ("N/A") : name;
}

bool StateEngine::programNameExists (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    for (int p = 0; p < model->programs.getCount(); ++p)
        if (PresetNames::same (model->programs[p].getName(), name))
            return true;
    return false;
}

void StateEngine::resetCurrentProgram()
{
    const juce::ScopedLock sl (lock);
    undoController.record (UndoEntry::presetValues);
    const int current = model->programs.getCurrentIndex();
    // A user slot is read back from the store. A factory program reverts to its stored reference,
    // which is then applied to the parameters.
    if (model->programs.isUserSlot (current))
    {
        userPresets.reload (*model, current);
    }
    else
    {
        model->programs.revert (current);
        model->programs[current].applyTo (*model);
    }
    recomputeStatesEqual();
    programModified = false;
    historyChanged = true;
}

//==============================================================================
bool StateEngine::isUserSlot (int program) const noexcept
{
    return model->programs.isUserSlot (program);
}

int StateEngine::firstFreeSlot() const
{
    return userPresets.firstFreeSlot (*model);
}

bool StateEngine::canSaveUserPresets() const
{
    return userPresets.isWritable();
}

bool StateEngine::isNameAllowedFor (int program, const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    // A name of only whitespace is refused. Passing -1 as program compares against every program.
    if (name.trim().isEmpty())
        return false;
    for (int p = 0; p < model->programs.getCount(); ++p)
        if (p != program && PresetNames::same (model->programs[p].getName(), name))
            return false;
    return true;
}

int StateEngine::saveAsNewUserPreset (int slot, const juce::String& name, PresetOutcome* outcome)
{
    PresetOutcome unused;
    // With a null outcome pointer, the result goes into a local that is then dropped.
    auto& result = outcome != nullptr ? *outcome : unused;
    const juce::ScopedLock sl (lock);
    // The store's write access is taken after the engine lock and held until the method returns.
    const UserPresetStore::WriteAccess access (userPresets, true);
    if (! userPresets.isWritable())
    {
        result = { PresetOutcome::unreadable, {}, {} };
        return -1;
    }

    // Another instance may have saved into this slot since the editor asked for it: then the
    // preset goes into the next free one instead of replacing that instance's preset.
    const int free = userPresets.firstFreeSlot (*model);
    if (free < 0)
    {
        result = { PresetOutcome::noFreeSlot, {}, {} };
        return -1;
    }
    // For example, slot 5 is asked for and 7 is the first free slot: the preset goes to 7 when 5
    // is not a user slot or already holds a preset. An empty user slot 5 is kept.
    if (slot != free && (! isUserSlot (slot) || userPresets.holdsPreset (*model, slot)))
        slot = free;
    if (! isNameAllowedFor (-1, name))
    {
        result = { PresetOutcome::nameRefused, {}, {} };
        return -1;
    }

    PresetRecord preset (model->getCount());
    preset.storeCurrentValues (*model);
    preset.setName (name);
    // The file is written first. The programs change only after a successful write, so a failure
    // leaves them as they were.
    result = userPresets.write (*model, slot, preset);
    if (! result.ok())
        return -1;

    // The program change is one undo step: undo returns to the program the values came from.
    if (slot != model->programs.getCurrentIndex())
        undoController.record (UndoEntry::programChange);
    auto& program = model->programs[slot];
    program.storeCurrentValues (*model);
    model->programs.rename (slot, name);
    model->switchToProgram (slot);
    program.active = true;
    model->programs.markPresetsChanged();
    recomputeFlags();
    historyChanged = true;
    return slot;
}

StateEngine::PresetOutcome StateEngine::overwriteCurrentUserPreset (const juce::String& newName)
{
    const juce::ScopedLock sl (lock);
    const UserPresetStore::WriteAccess access (userPresets, true);
    const int current = model->programs.getCurrentIndex();
    if (! isUserSlot (current))
        return {};
    const auto name = newName.isEmpty() ? model->programs[current].getName() : newName;
    if (! isNameAllowedFor (current, name))
        return { PresetOutcome::nameRefused, {}, {} };

    model->sync();
    // A copy of the current program, taken after sync, is renamed and written. The model's own
    // record is renamed only after the write succeeded.
    auto preset = model->programs[current];
    preset.setName (name);
    const auto outcome = userPresets.write (*model, current, preset);
    if (! outcome.ok())
        return outcome;

    // renameProgram takes the same lock again, which a juce::CriticalSection allows from the same
    // thread. Since this is the current program, it records a presetName entry. The
    // programModified it sets is cleared three lines below.
    renameProgram (current, name);
    auto& program = model->programs[current];
    if (! program.active)
    {
        program.active = true;
        model->programs.markPresetsChanged();
    }
    programModified = false;
    return outcome;
}

StateEngine::PresetOutcome StateEngine::deleteCurrentUserPreset()
{
    const juce::ScopedLock sl (lock);
    const int current = model->programs.getCurrentIndex();
    if (! isUserSlot (current))
        return {};

    // The slot is marked deleted in the store first. On failure the model is untouched.
    const auto outcome = userPresets.markDeleted (*model, current);
    if (! outcome.ok())
        return outcome;
    // resetCurrentProgram records its own presetValues entry and reloads the slot from the store.
    // Then the controller forgets the slot and names the program to switch to.
    resetCurrentProgram();
    model->switchToProgram (undoController.forgetProgram (current));
    recomputeFlags();
    historyChanged = true;
    return outcome;
}

//==============================================================================
void StateEngine::selectState (bool b)
{
    const juce::ScopedLock sl (lock);
    undoController.record (UndoEntry::abSwitch);
    model->sync();
    model->states.get (b).applyTo (*model);
    model->states.setBActive (b);
    // Only programModified is recomputed here; statesEqual is left as it was.
    recomputeProgramModified();
    historyChanged = true;
}

void StateEngine::copyState (bool fromB)
{
    const juce::ScopedLock sl (lock);
    undoController.record (fromB ? UndoEntry::copyBToA : UndoEntry::copyAToB);
    model->sync();
    const auto& target = model->states.copy (fromB);
    // For example, with B active, copying A to B (fromB false) overwrites the active state, so the
    // copied values are applied to the parameters. Copying A to B while A is active leaves the
    // parameters as they are.
    const bool targetActive = fromB != model->states.isBActive();
    if (targetActive)
        target.applyTo (*model);
    statesEqual = true;
    historyChanged = true;
}

//==============================================================================
void StateEngine::initialisePrograms (ParamManager& model)
{
    auto& programs = model.programs;
    const int factoryCount = programs.getFactoryProgramCount();
    for (int p = 0; p < programs.getCount(); ++p)
    {
        juce::String name;
        // For example, with 16 factory programs, program 3 is PRST003 and program 16 is USER001.
        if (p == 0)
            name = "Default";
        else if (p < factoryCount)
            name = juce::String::formatted ("PRST%03d", p);
        else
            name = juce::String::formatted ("USER%03d", p - factoryCount + 1);
        programs[p].setName (name);
        programs[p].storeCurrentValues (model);
    }
    // The reference is stored only after every program has its name and values; revert and
    // revertAll restore from it.
    programs.storeAsReference();
    model.states.resetTo (programs[0]);
}

void StateEngine::loadFactoryPresets (ParamManager& model, const juce::XmlElement& presetsRoot)
{
    StateDocument::readProgramList (model, presetsRoot, false);
    // The programs read from the list become the new reference, so the factory presets are what a
    // revert returns to.
    model.programs.storeAsReference();
    auto& current = model.programs.getCurrent();
    current.applyTo (model);
    model.states.resetTo (current);
}

} // namespace brevalon
