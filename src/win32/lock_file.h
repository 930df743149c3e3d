#pragma once
// A file held open without any sharing: while one process holds it, no other
// can open it, and the system lets go when that process ends, however it
// ends. It marks the running copy of a gauge for every session of the user.

#include <string>
#include <utility>

#include "win32/file_handle.h"

namespace dialvane {

class LockFile {
  public:
    // The lock file at `path`, not opened yet.
    explicit LockFile(std::wstring path) : path_(std::move(path)) {}

    enum class Take {
        Taken,          // this process holds it (made when missing)
        HeldElsewhere,  // another handle has it open
        // It can be neither made nor opened: a folder in its way, a medium
        // that takes no new file.
        Unusable,
    };
    // Opens it without sharing; it stays held while the object lives.
    Take TryTake();
    bool Held() const { return handle_.Valid(); }

  private:
    std::wstring path_;
    FileHandle handle_;
};

}  // namespace dialvane
