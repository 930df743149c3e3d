// The running copy's lock file.

#include "win32/lock_file.h"

namespace dialvane {

LockFile::Take LockFile::TryTake() {
    if (Held()) return Take::Taken;
    // Read access is enough to hold it, and opens a read-only one too. The
    // handle is not inherited by the programs the gauge starts.
    handle_.Reset(CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (Held()) return Take::Taken;
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? Take::HeldElsewhere
                                                                             : Take::Unusable;
}

}  // namespace dialvane
