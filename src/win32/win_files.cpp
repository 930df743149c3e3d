// Folders and files through the system's wide functions.

#include "win32/win_files.h"

#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <algorithm>

#include "platform/errors.h"
#include "win32/system_error.h"
#include "win32/utf8.h"

namespace dialvane {
namespace {

// At most about a third of a second on the user-interface thread.
constexpr int ReplaceAttempts = 12;
constexpr DWORD ReplaceRetryMs = 25;

// What the path finally names: a link is followed to its target.
std::optional<DWORD> TargetAttributes(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return attributes;
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    return info.dwFileAttributes;
}

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (Valid()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return h_; }
    void Reset(HANDLE h) {
        if (Valid()) CloseHandle(h_);
        h_ = h;
    }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE h_;
};

bool WriteAll(HANDLE h, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const DWORD chunk = DWORD(std::min<std::size_t>(contents.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, contents.data() + done, chunk, &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

// Runs `step` until it succeeds, or fails for another reason than a reader
// that holds the file for a moment (a virus scanner, an indexer, an editor,
// another instance saving); that one is waited for a short while.
template <class Step>
bool RetriedWhileHeld(Step step) {
    for (int attempt = 1;; ++attempt) {
        if (step()) return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                          error == ERROR_LOCK_VIOLATION;
        if (!held || attempt == ReplaceAttempts) return false;
        Sleep(ReplaceRetryMs);
    }
}

// Writes the new contents under the temporary name and moves them over the
// target; the reason of the first failure, empty on success. A failed save
// removes its temporary file.
std::string WriteAndMove(const std::wstring& temporary, const std::wstring& target,
                         const std::string& contents) {
    // Held without sharing writes until it has been moved, so that no other
    // save writes into it meanwhile; the move itself needs the sharing of
    // deletes. A temporary file left by a killed save is emptied and reused.
    Handle h(INVALID_HANDLE_VALUE);
    RetriedWhileHeld([&] {
        h.Reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return h.Valid();
    });
    if (!h.Valid()) return LastErrorText();
    const bool moved =
        WriteAll(h.Get(), contents) && FlushFileBuffers(h.Get()) && RetriedWhileHeld([&] {
            return MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        });
    if (moved) return {};
    const std::string reason = LastErrorText();
    h.Reset(INVALID_HANDLE_VALUE);
    DeleteFileW(temporary.c_str());
    return reason;
}

}  // namespace

std::optional<std::string> WinFiles::LocalAppDataPath() {
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) {
        return std::nullopt;
    }
    return Narrow(buffer);
}

bool WinFiles::DirectoryExists(const std::string& path) {
    const auto attributes = TargetAttributes(Widen(path));
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinFiles::FileExists(const std::string& path) {
    const auto attributes = TargetAttributes(Widen(path));
    return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinFiles::CreateFolder(const std::string& path) {
    return CreateDirectoryW(Widen(path).c_str(), nullptr);
}

std::optional<std::string> WinFiles::ReadFile(const std::string& path) {
    Handle h(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h.Get(), &size) || size.QuadPart > (1 << 30)) return std::nullopt;
    std::string contents(std::size_t(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < contents.size()) {
        DWORD got = 0;
        if (!::ReadFile(h.Get(), contents.data() + done, DWORD(contents.size() - done), &got,
                        nullptr)) {
            return std::nullopt;
        }
        if (got == 0) break;  // shrank while reading
        done += got;
    }
    contents.resize(done);
    return contents;
}

void WinFiles::SaveFile(const std::string& path, const std::string& contents) {
    const std::wstring target = Widen(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            throw IoError("Cannot write \"" + path + "\": it is a folder.");
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            throw IoError("Cannot write \"" + path + "\": the file is read-only.");
        }
    }

    // One fixed name beside the target, so that a save killed before its
    // move leaves at most this one file, which the next save takes over.
    const std::wstring temporary = target + L".tmp";
    const std::string reason = WriteAndMove(temporary, target, contents);
    if (!reason.empty()) throw IoError("Cannot write \"" + path + "\": " + reason);
}

}  // namespace dialvane
