/*
 * Keeps undo entries in a fixed ring of slots marked by start, cursor and end, which wrap keeps
 * within 0 .. capacity - 1. Recording writes at the cursor and cuts off whatever followed it.
 * Stepping swaps the applied entry for the state it replaced, so one slot serves both undo and
 * redo.
 */
#include "state/UndoHistory.h"

#include <algorithm>

namespace brevalon
{

// A capacity below 2 becomes 2, which keeps one entry, because one slot must stay free.
UndoHistory::UndoHistory (int valueCount_, int capacity_)
    : slots (static_cast<size_t> (std::max (2, capacity_))),
      capacity (std::max (2, capacity_)),
      valueCount (valueCount_)
{
}

void UndoHistory::record (const UndoEntry& entry, uint32_t now)
{
    // Setting end to the cursor first discards the redo entries.
    end = cursor;
    auto& slot = slots[(size_t)cursor];
    slot = entry;
    slot.time = now;
    end = cursor = wrap (cursor + 1);
    // When end reaches start the ring is full, so the oldest entry is dropped. With capacity 4,
    // the fourth record moves start from 0 to 1, leaving 3 entries.
    if (end == start)
        start = wrap (start + 1);
}

void UndoHistory::removeNewest() noexcept
{
    if (end == start)
        return;
    end = wrap (end - 1);
    cursor = end;
}

void UndoHistory::remove (int k) noexcept
{
    const int count = getNumEntries();
    if (k < 0 || k >= count)
        return;
    // This is decided before shifting, while position k still names the removed entry.
    const bool undoable = k < getNumUndoable();
    for (int j = k; j < count - 1; ++j)
        entryAt (j) = std::move (entryAt (j + 1));
    end = wrap (end - 1);
    if (undoable)
        cursor = wrap (cursor - 1);
}

void UndoHistory::stepBack (UndoEntry replacement)
{
    cursor = wrap (cursor - 1);
    slots[(size_t)cursor] = std::move (replacement);
}

void UndoHistory::stepForward (UndoEntry replacement)
{
    slots[(size_t)cursor] = std::move (replacement);
    cursor = wrap (cursor + 1);
}

void UndoHistory::setCursorPosition (int k) noexcept
{
    cursor = wrap (start + std::clamp (k, 0, getNumEntries()));
}

void UndoHistory::replaceWith (const std::vector<UndoEntry>& entries)
{
    // Only the oldest capacity - 1 entries are kept. With capacity 256 and 300 entries, entries
    // 0..254 are kept and the rest are dropped.
    const auto count = std::min (static_cast<int> (entries.size()), capacity - 1);
    for (int i = 0; i < count; ++i)
        slots[(size_t)i] = entries[(size_t)i];
    // Slots past the kept entries are reset, so no stale entry remains in them.
    for (int i = count; i < capacity; ++i)
        slots[(size_t)i] = UndoEntry{};
    start = 0;
    end = cursor = count;
}

} // namespace brevalon
