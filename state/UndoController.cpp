/*
 * Records the undoable edits of a ParamManager model in an UndoHistory and plays them back. Each
 * entry is captured before its edit and holds the old state of what its kind touches: one
 * parameter, the current program, every value and the name, the active A/B state, an overwritten
 * comparison state, or the name. Undo and redo apply an entry and give the history a fresh capture
 * of the state it replaced. An entry flagged joined forms one step with the entry before it, and
 * gestures, stepping, descriptions and purging all keep to those step borders. The history is also
 * written to, and appended from, the undo element of a state document.
 */
#include "state/UndoController.h"

#include "params/Parameter.h"
#include "state/ParamManager.h"
#include "state/StateXml.h"
#include "state/XmlLookup.h"

#include <algorithm>
#include <climits>

namespace brevalon
{
namespace
{
// Wraps a name in double quotes for the undo and redo descriptions.
juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

// The history holds one value per parameter of the model, and gestureActive keeps one open-gesture
// flag per parameter, all starting at 0.
UndoController::UndoController (ParamManager& model_)
    : model (model_),
      history (model_.getCount()),
      gestureActive (static_cast<size_t> (model_.getCount()), 0),
      millisecondClock ([] { return juce::Time::getMillisecondCounter(); })
{
}

void UndoController::setMillisecondClock (std::function<uint32_t()> clock)
{
    millisecondClock = std::move (clock);
}

void UndoController::recordEntry (UndoEntry entry)
{
    // The count is set from the vector itself, so a loaded or captured entry can never claim more
    // values than it carries.
    entry.valueCount = static_cast<int32_t> (entry.values.size());
    // Each recorded entry is stamped with the clock's present time, including entries appended
    // from a document.
    history.record (entry, millisecondClock());
}

void UndoController::record (int32_t kind, int32_t parameterIndex)
{
    recordEntry (capture (kind, parameterIndex));
}

// Returns true only when a new entry was recorded. A change inside an open gesture records
// nothing, because beginGesture already captured the value from before the drag.
bool UndoController::recordValueChange (int parameterIndex)
{
    const auto* parameter = model.getParameterAt (parameterIndex);
    const bool recorded = (parameter->getOptions() & Parameter::notRecordedInUndo) == 0;
    const bool inGesture = model.isValidIndex (parameterIndex) && gestureActive[(size_t)parameterIndex] != 0;
    if (! recorded || inGesture)
        return false;

    // Unsigned subtraction keeps the 1000 ms test right when the millisecond counter wraps.
    const uint32_t now = millisecondClock();
    // Changes to the same parameter that come less than a second apart merge into one entry, and
    // each one pushes the time forward. Example: moves at 0, 600 and 1400 ms give a single entry
    // that holds the value from before the first move.
    auto* newest = history.newestUndoable();
    if (newest != nullptr && newest->kind == UndoEntry::parameterValue && newest->parameterIndex == parameterIndex &&
        ! newest->joined && now - newest->time < 1000)
    {
        newest->time = now;
        return false;
    }
    record (UndoEntry::parameterValue, parameterIndex);
    return true;
}

// Captures the value before the gesture begins, so a whole drag undoes as one entry.
bool UndoController::beginGesture (int parameterIndex)
{
    if (! model.isValidIndex (parameterIndex))
        return false;
    // A gesture that starts while another is open (a drag that moves two parameters) is part
    // of the same user edit: its entry is taken in one step with the ones before it.
    const bool joinsOpenGesture = std::find (gestureActive.begin(), gestureActive.end(), 1) != gestureActive.end();
    if ((model.getParameterAt (parameterIndex)->getOptions() & Parameter::notRecordedInUndo) == 0)
    {
        record (UndoEntry::parameterValue, parameterIndex);
        // getNumUndoable() includes the entry just recorded, so more than 1 means an older entry
        // is there to join.
        history.newestUndoable()->joined = joinsOpenGesture && history.getNumUndoable() > 1;
    }
    gestureActive[(size_t)parameterIndex] = 1;
    return true;
}

bool UndoController::endGesture (int parameterIndex)
{
    if (! model.isValidIndex (parameterIndex))
        return false;
    // The flag is cleared even for parameters that are not recorded, so recordValueChange works
    // again after the gesture.
    gestureActive[(size_t)parameterIndex] = 0;
    const auto* parameter = model.getParameterAt (parameterIndex);
    if ((parameter->getOptions() & Parameter::notRecordedInUndo) != 0)
        return false;

    // The gesture's entry is in the newest step; one that changed nothing is dropped.
    for (int k = history.getCursorPosition() - 1; k >= 0; --k)
    {
        auto& entry = history.entryAt (k);
        if (entry.kind == UndoEntry::parameterValue && entry.parameterIndex == parameterIndex)
        {
            // The comparison is exact, so any change of the normalised value at all keeps the
            // entry.
            if (! (entry.value == parameter->getNormalised()))
                return false;
            // The next entry of the step takes over as its first.
            if (! entry.joined && k + 1 < history.getNumEntries())
                history.entryAt (k + 1).joined = false;
            history.remove (k);
            return true;
        }
        if (! entry.joined)
            break;
    }
    return false;
}

void UndoController::renameCurrentProgram (const juce::String& name)
{
    // Program 0 keeps its name until a program was selected.
    if (model.programs.getCurrentIndex() == 0 && ! model.programs.wasSelected())
        return;
    model.programs.rename (model.programs.getCurrentIndex(), name);
}

// Applies one entry. Its time and joined flag move onto the inverse, so the step grouping survives
// an undo followed by a redo.
bool UndoController::stepOne (bool backwards)
{
    const auto* stored = backwards ? history.newestUndoable() : history.nextRedoable();
    if (stored == nullptr)
        return false;
    const UndoEntry entry = *stored;
    // The inverse is captured before apply, so it holds the state that the entry is about to
    // overwrite.
    UndoEntry inverse = capture (entry.kind, entry.parameterIndex);
    inverse.time = entry.time;
    inverse.joined = entry.joined;
    apply (entry);
    if (backwards)
        history.stepBack (std::move (inverse));
    else
        history.stepForward (std::move (inverse));
    return true;
}

bool UndoController::step (bool backwards)
{
    if (! stepOne (backwards))
        return false;
    // The rest of the step: undo goes on while the entry just taken joined an older one, redo
    // while the next entry joins the one just taken.
    if (backwards)
    {
        // After stepBack, the entry just undone is the next redoable one. If it is joined, the
        // older entry belongs to the same step and is undone too.
        while (history.nextRedoable()->joined && stepOne (true))
        {
        }
    }
    else
    {
        // Redo goes on while the following entry is joined to the one just redone. It stops at the
        // end of the history.
        while (history.nextRedoable() != nullptr && history.nextRedoable()->joined && stepOne (false))
        {
        }
    }
    return true;
}

juce::String UndoController::describeStep (int first, int end) const
{
    juce::StringArray parts;
    for (int k = first; k < end; ++k)
        parts.add (describe (history.entryAt (k)));
    return parts.joinIntoString ("; ");
}

// Example: entries 0 (unjoined), 1 and 2 (joined) with the cursor at 3 give first = 0, so all
// three descriptions are joined with "; ". With the cursor at 0, first is -1 and the result is
// empty.
juce::String UndoController::getUndoDescription() const
{
    const int end = history.getCursorPosition();
    int first = end - 1;
    while (first > 0 && history.entryAt (first).joined)
        --first;
    return first >= 0 ? describeStep (first, end) : juce::String();
}

juce::String UndoController::getRedoDescription() const
{
    const int first = history.getCursorPosition();
    // The redo step runs from the cursor up to, but not including, the next unjoined entry.
    int end = first + 1;
    while (end < history.getNumEntries() && history.entryAt (end).joined)
        ++end;
    return history.canRedo() ? describeStep (first, end) : juce::String();
}

// Snapshots the present state of whatever an entry of this kind changes. It is used both before an
// edit and as the inverse during undo and redo.
UndoEntry UndoController::capture (int32_t kind, int32_t parameterIndex) const
{
    UndoEntry entry;
    entry.kind = kind;
    switch (kind)
    {
    case UndoEntry::parameterValue:
        entry.parameterIndex = parameterIndex;
        entry.value = model.getParameterAt (parameterIndex)->getNormalised();
        break;
    case UndoEntry::programChange:
        entry.program = model.programs.getCurrentIndex();
        break;
    case UndoEntry::presetValues:
        entry.values = model.currentValues();
        entry.name = model.programs.getCurrent().getName();
        break;
    case UndoEntry::abSwitch:
        entry.isB = model.states.isBActive();
        break;
    case UndoEntry::copyAToB:
    case UndoEntry::copyBToA:
        // A copy made while A and B were linked captures no values, because undoing it only
        // restores the link.
        entry.linkedAtCopy = model.states.isLinked();
        if (! entry.linkedAtCopy)
            entry.values = model.states.get (kind == UndoEntry::copyAToB).getValues();
        break;
    case UndoEntry::presetName:
        entry.name = model.programs.getCurrent().getName();
        break;
    default:
        break;
    }
    entry.valueCount = static_cast<int32_t> (entry.values.size());
    return entry;
}

void UndoController::apply (const UndoEntry& entry)
{
    switch (entry.kind)
    {
    case UndoEntry::parameterValue:
        if (model.isValidIndex (entry.parameterIndex))
            model.getParameterAt (entry.parameterIndex)->setNormalised (entry.value);
        break;
    case UndoEntry::programChange:
        // Entries for an index or program that is out of range are skipped rather than applied.
        if (model.programs.isValidIndex (entry.program))
            model.switchToProgram (entry.program);
        break;
    case UndoEntry::presetValues:
        model.setAllParameters (entry.values);
        renameCurrentProgram (entry.name);
        break;
    case UndoEntry::abSwitch:
        // sync comes before the target state is loaded into the parameters.
        model.sync();
        model.states.get (entry.isB).applyTo (model);
        model.states.setBActive (entry.isB);
        break;
    case UndoEntry::copyAToB:
    case UndoEntry::copyBToA:
    {
        model.states.setLinked (entry.linkedAtCopy);
        if (entry.linkedAtCopy)
            break;
        // The overwritten state goes back into the parameters when it is the active one,
        // otherwise into its record.
        const bool overwrittenIsB = entry.kind == UndoEntry::copyAToB;
        if (overwrittenIsB == model.states.isBActive())
        {
            model.setAllParameters (entry.values);
        }
        else
        {
            auto& record = model.states.get (overwrittenIsB);
            for (int i = 0; i < record.getValueCount(); ++i)
                record.setValue (i, i < (int)entry.values.size() ? entry.values[(size_t)i] : 0.0f);
        }
        break;
    }
    case UndoEntry::presetName:
        renameCurrentProgram (entry.name);
        break;
    default:
        break;
    }
}

juce::String UndoController::describe (const UndoEntry& entry) const
{
    switch (entry.kind)
    {
    case UndoEntry::parameterValue:
    {
        const auto* parameter = model.getParameterAt (entry.parameterIndex);
        auto text = "Change " + quoted (parameter->getName()) + " parameter value back to " + parameter->textForNormalised (entry.value);
        if (parameter->getUnit().isNotEmpty())
            text << " " << parameter->getUnit();
        return text;
    }
    case UndoEntry::programChange:
    {
        const auto* program = model.programs.at (entry.program);
        return "Change the current preset back to " + quoted (program != nullptr ? program->getName() : juce::String());
    }
    case UndoEntry::presetValues:
        return "Restore " + quoted (entry.name) + " preset values";
    case UndoEntry::abSwitch:
        return juce::String ("Restore A/B back to ") + (entry.isB ? "B" : "A");
    case UndoEntry::copyAToB:
        return entry.linkedAtCopy ? "Revert A>B to initial state" : "Restore overwritten values by copy A>B operation";
    case UndoEntry::copyBToA:
        return entry.linkedAtCopy ? "Revert B>A to initial state" : "Restore overwritten values by copy B>A operation";
    case UndoEntry::presetName:
        return "Restore the preset name back to " + quoted (entry.name);
    default:
        return {};
    }
}

// Removes a deleted program from the history and returns the program the caller should switch to:
// the program that was current before the newest switch into it, or 0 when no such switch is left.
// Redo entries are dropped first.
int UndoController::forgetProgram (int program)
{
    history.dropRedo();
    const int count = history.getNumEntries();

    constexpr int none = INT_MIN;
    // Walking from newest to oldest, running is the program that was current at each entry. A
    // program change stores the program current before it, so older entries belong to that
    // program.
    int running = program;
    int returnProgram = none;
    for (int k = count - 1; k >= 0; --k)
    {
        auto& entry = history.entryAt (k);
        switch (entry.kind)
        {
        case UndoEntry::parameterValue:
        case UndoEntry::presetValues:
        case UndoEntry::presetName:
            if (running == program)
                entry.kind = UndoEntry::purged;
            break;
        case UndoEntry::programChange:
            running = entry.program;
            // Only the newest program change that leaves the deleted program sets the return
            // program. A change that was also made from the deleted program is purged and the
            // search goes on.
            if (returnProgram == none)
            {
                if (running == program)
                {
                    entry.kind = UndoEntry::purged;
                    break;
                }
                returnProgram = running;
            }
            if (running == program)
                entry.kind = UndoEntry::purged;
            break;
        default:
            break;
        }
    }

    // A program change whose target equals the program current after it would switch to the same
    // program again, so it is purged. The walk starts from the deleted program.
    int after = program;
    for (int k = count - 1; k >= 0; --k)
    {
        auto& entry = history.entryAt (k);
        if (entry.kind != UndoEntry::programChange)
            continue;
        if (entry.program == after)
            entry.kind = UndoEntry::purged;
        else
            after = entry.program;
    }

    std::vector<UndoEntry> kept;
    bool stepKept = false; // an entry of the present step was kept
    // Rebuilds the history without purged entries. An entry stays joined only if an earlier entry
    // of its step survived, so each step's first survivor starts it.
    for (int k = 0; k < count; ++k)
    {
        auto entry = history.entryAt (k);
        if (! entry.joined)
            stepKept = false;
        if (entry.kind == UndoEntry::purged)
            continue;
        entry.joined = entry.joined && stepKept;
        stepKept = true;
        kept.push_back (std::move (entry));
    }
    // Example: program 2 switches to 5 and a parameter of 5 is changed. Forgetting 5 purges the
    // parameter entry and returns 2. The remaining change to 2 is then dropped, because the caller
    // switches to 2 anyway.
    if (! kept.empty() && kept.back().kind == UndoEntry::programChange && kept.back().program == returnProgram)
        kept.pop_back();
    history.replaceWith (kept);
    return returnProgram == none ? 0 : returnProgram;
}

void UndoController::write (juce::XmlElement& root) const
{
    auto* undo = root.createNewChildElement (StateXml::undoTag);
    const int count = history.getNumEntries();
    const int newestUndoable = history.getCursorPosition() - 1;
    for (int k = 0; k < count; ++k)
    {
        const auto& entry = history.entryAt (k);
        auto* item = undo->createNewChildElement (StateXml::undoItemTag);
        item->setAttribute (StateXml::undoKindAttribute, entry.kind);
        auto writeCopy = [&]
        {
            item->setAttribute (StateXml::undoLinkedAttribute, entry.linkedAtCopy ? 1 : 0);
            // Copies that were not linked, and preset values, write exactly getValueCount()
            // values. Values the entry lacks are written as 0.
            if (! entry.linkedAtCopy)
                for (int i = 0; i < history.getValueCount(); ++i)
                    item->setAttribute (StateXml::undoValuePrefix + juce::String (i),
                                        (double)(i < (int)entry.values.size() ? entry.values[(size_t)i] : 0.0f));
        };
        switch (entry.kind)
        {
        case UndoEntry::parameterValue:
            item->setAttribute (StateXml::undoIndexAttribute, entry.parameterIndex);
            item->setAttribute (StateXml::undoValueAttribute, (double)entry.value);
            break;
        case UndoEntry::programChange:
            item->setAttribute (StateXml::undoIndexAttribute, entry.program);
            break;
        case UndoEntry::presetValues:
            item->setAttribute (StateXml::undoNameAttribute, entry.name);
            writeCopy();
            break;
        case UndoEntry::abSwitch:
            item->setAttribute (StateXml::undoIsBAttribute, entry.isB ? 1 : 0);
            break;
        case UndoEntry::copyAToB:
        case UndoEntry::copyBToA:
            writeCopy();
            break;
        case UndoEntry::presetName:
            item->setAttribute (StateXml::undoNameAttribute, entry.name);
            break;
        default:
            break;
        }
        if (entry.joined)
            item->setAttribute (StateXml::undoJoinedAttribute, 1);
        // Marks the entry that undo would apply next, so append can restore the cursor.
        if (k == newestUndoable)
            item->setAttribute (StateXml::undoNewestAttribute, 1);
    }
}

// Appends the entries of a document's undo element after those already held. Returns false when
// the element is missing or has no entry.
bool UndoController::append (const juce::XmlElement& root)
{
    const auto* undo = XmlLookup::findChild (root, StateXml::undoTag);
    if (undo == nullptr)
        return false;

    const int valueCount = history.getValueCount();
    int loaded = 0;
    int loadedAfterMark = -1; // entries loaded after the one marked active
    for (auto* item = undo->getFirstChildElement(); item != nullptr; item = item->getNextElement())
    {
        if (! item->getTagName().equalsIgnoreCase (StateXml::undoItemTag))
            continue;

        UndoEntry entry;
        entry.kind = XmlLookup::getInt (*item, StateXml::undoKindAttribute, 0);
        auto readValues = [&]
        {
            entry.linkedAtCopy = XmlLookup::getBool (*item, StateXml::undoLinkedAttribute);
            // Always reads the full value count. Missing or NaN attributes become 0, and other
            // values are clamped into 0..1.
            entry.values.assign ((size_t)valueCount, 0.0f);
            for (int i = 0; i < valueCount; ++i)
                entry.values[(size_t)i] =
                    StateXml::sanitised ((float)XmlLookup::getDouble (*item, StateXml::undoValuePrefix + juce::String (i), 0.0), 0.0f);
        };
        switch (entry.kind)
        {
        case UndoEntry::parameterValue:
            entry.parameterIndex = XmlLookup::getInt (*item, StateXml::undoIndexAttribute);
            entry.value = StateXml::sanitised ((float)XmlLookup::getDouble (*item, StateXml::undoValueAttribute, 0.0), 0.0f);
            break;
        case UndoEntry::programChange:
            entry.program = XmlLookup::getInt (*item, StateXml::undoIndexAttribute);
            break;
        case UndoEntry::presetValues:
            entry.name = item->getStringAttribute (StateXml::undoNameAttribute);
            // The attribute is looked up again through XmlLookup, which overrides the plain
            // case-sensitive read when it finds the name.
            if (const auto* name = XmlLookup::findAttribute (*item, StateXml::undoNameAttribute))
                entry.name = *name;
            readValues();
            entry.linkedAtCopy = false;
            break;
        case UndoEntry::abSwitch:
            entry.isB = XmlLookup::getBool (*item, StateXml::undoIsBAttribute);
            break;
        case UndoEntry::copyAToB:
        case UndoEntry::copyBToA:
            readValues();
            if (entry.linkedAtCopy)
                entry.values.clear();
            break;
        case UndoEntry::presetName:
            if (const auto* name = XmlLookup::findAttribute (*item, StateXml::undoNameAttribute))
                entry.name = *name;
            break;
        default:
            break;
        }
        // The first loaded entry starts a step: it cannot join what the history held before.
        entry.joined = loaded > 0 && XmlLookup::getBool (*item, StateXml::undoJoinedAttribute);
        recordEntry (std::move (entry));
        ++loaded;
        // Counts the entries loaded after the marked one. The marked entry itself resets the count
        // to 0, since it is checked after the increment.
        if (loadedAfterMark >= 0)
            ++loadedAfterMark;
        if (XmlLookup::getBool (*item, StateXml::undoNewestAttribute))
            loadedAfterMark = 0;
    }

    if (loaded == 0)
        return false;
    // Without a mark every loaded entry is a redo entry. Marks or first entries that fell out of
    // the ring leave nothing to undo from the loaded part.
    const int redoCount = loadedAfterMark >= 0 ? loadedAfterMark : loaded;
    // Example: five entries loaded with the mark on the third give two redo entries, so the cursor
    // is set to the number of entries minus 2. The min keeps the cursor at 0 or above when the
    // history held fewer entries than the redo count.
    history.setCursorPosition (history.getNumEntries() - std::min (redoCount, history.getNumEntries()));
    return true;
}

} // namespace brevalon
