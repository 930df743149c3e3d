#pragma once
// The owner of a handle that CreateFileW opened: closed when the owner goes.

#include <windows.h>

namespace dialvane {

class FileHandle {
  public:
    // INVALID_HANDLE_VALUE, CreateFileW's failure, owns nothing.
    explicit FileHandle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~FileHandle() { Reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Closes the handle held, if any, and owns `h` instead.
    void Reset(HANDLE h = INVALID_HANDLE_VALUE) {
        if (Valid()) CloseHandle(h_);
        h_ = h;
    }

  private:
    HANDLE h_;
};

}  // namespace dialvane
