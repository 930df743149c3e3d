// The running copy's named mutex.

#include "win32/instance_mutex.h"

namespace dialvane {

InstanceMutex::InstanceMutex(const std::wstring& name)
    : handle_(CreateMutexW(nullptr, FALSE, name.c_str())) {}

InstanceMutex::~InstanceMutex() {
    if (!handle_) return;
    if (held_) ReleaseMutex(handle_);
    CloseHandle(handle_);
}

bool InstanceMutex::TryTake() {
    // A mutex counts repeated waits by its owner, and the destructor releases only once, so a
    // second wait must not happen.
    if (held_) return true;
    if (!handle_) return false;
    // A zero timeout makes this return at once.
    const DWORD result = WaitForSingleObject(handle_, 0);
    held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return held_;
}

}  // namespace dialvane
