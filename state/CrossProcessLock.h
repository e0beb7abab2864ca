#pragma once

#include <juce_core/juce_core.h>

namespace brevalon
{

// An advisory lock on a lock file, held by at most one process at a time: other processes (the
// standalone, sandboxed hosts, another host) wait in enter() until the holder leaves. It nests:
// only the outermost enter and exit touch the file. The lock file itself is left in place.
//
// Not thread-safe, and not meant to exclude threads: callers serialise the threads of their own
// process first (the user-preset store's process-wide lock), then take this one.
class CrossProcessLock
{
public:
    explicit CrossProcessLock (const juce::File& lockFile);
    ~CrossProcessLock();

    // Waits until this process holds the lock. False when the lock file cannot be created or
    // opened (a read-only folder): then no other process is excluded, but exit() must still be
    // called once for this enter().
    bool enter();
    void exit();

    bool isHeld() const noexcept;
    const juce::File& getLockFile() const noexcept { return lockFile; }

private:
    void release();

    juce::File lockFile;
    int depth = 0;
#if JUCE_WINDOWS
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif

    JUCE_DECLARE_NON_COPYABLE (CrossProcessLock)
};

} // namespace brevalon
