#pragma once
// The named mutex that marks the running copy of a gauge: held by the first
// start for its whole run. The system lets go of it when the process ends,
// however it ends.

#include <windows.h>

#include <string>

namespace dialvane {

class InstanceMutex {
  public:
    // Opens the mutex `name`, or makes it; not held yet.
    explicit InstanceMutex(const std::wstring& name);
    // Lets go of it when held, and closes the handle.
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // False when it could be neither opened nor made: no guard can be had.
    bool Usable() const { return handle_ != nullptr; }
    // True once this thread holds it: it was free, or the copy that held it
    // ended without letting go.
    bool TryTake();

  private:
    HANDLE handle_ = nullptr;
    bool held_ = false;
};

}  // namespace dialvane
