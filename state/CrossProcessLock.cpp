/*
 * Takes and drops an exclusive advisory lock on a lock file, nesting by a depth counter. Only the
 * outermost enter opens and locks the file, and only the exit that brings the depth back to zero
 * unlocks and closes it. On Windows the lock is a one-byte LockFileEx range held through a handle;
 * elsewhere it is flock on a descriptor. isHeld reports whichever of the two is set.
 */
#include "state/CrossProcessLock.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace brevalon
{

CrossProcessLock::CrossProcessLock (const juce::File& file)
    : lockFile (file)
{
}

CrossProcessLock::~CrossProcessLock()
{
    release();
}

bool CrossProcessLock::isHeld() const noexcept
{
#if JUCE_WINDOWS
    return handle != nullptr;
#else
    return descriptor >= 0;
#endif
}

bool CrossProcessLock::enter()
{
    // The depth rises even when the open or lock below fails, so each enter needs exactly one
    // exit. A nested enter only reports whether the outermost one got the lock.
    if (depth++ > 0)
        return isHeld();

    const auto path = lockFile.getFullPathName();
#if JUCE_WINDOWS
    auto* opened = CreateFileW (path.toWideCharPointer(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED whole{};
    // Without LOCKFILE_FAIL_IMMEDIATELY this call blocks until no other process holds byte 0.
    if (! LockFileEx (opened, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole))
    {
        CloseHandle (opened);
        return false;
    }
    handle = opened;
#else
    const int opened = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (opened < 0)
        return false;
    int status = 0;
    // flock blocks, and a signal arriving during the wait makes it fail with EINTR: the wait is
    // then started again.
    do
        status = ::flock (opened, LOCK_EX);
    while (status != 0 && errno == EINTR);
    if (status != 0)
    {
        ::close (opened);
        return false;
    }
    descriptor = opened;
#endif
    return true;
}

void CrossProcessLock::exit()
{
    // An exit with no open enter (depth 0) does nothing. The destructor releases the file whatever
    // the depth.
    if (depth > 0 && --depth == 0)
        release();
}

void CrossProcessLock::release()
{
#if JUCE_WINDOWS
    if (handle != nullptr)
    {
        OVERLAPPED whole{};
        UnlockFileEx (handle, 0, 1, 0, &whole);
        CloseHandle (handle);
        handle = nullptr;
    }
#else
    if (descriptor >= 0)
    {
        ::flock (descriptor, LOCK_UN);
        ::close (descriptor);
        descriptor = -1;
    }
#endif
}

} // namespace brevalon
