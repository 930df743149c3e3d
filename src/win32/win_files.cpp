// Folders and files through the system's wide functions.

#include "win32/win_files.h"

#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <algorithm>

#include "platform/errors.h"
#include "win32/file_handle.h"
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
    FileHandle h(CreateFileW(path.c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.Valid()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.Get(), &info)) return std::nullopt;
    return info.dwFileAttributes;
}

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

// The temporary names in the order tried: the fixed one, which a save killed
// before its move leaves and the next save takes over, then numbered ones for
// when that name is taken by something that is not ours to take over (a
// folder, a read-only file, a file another program holds open). A save takes
// the first usable one, so killed saves leave at most one of them.
constexpr int SpareTemporaryNames = 8;

std::wstring TemporaryName(const std::wstring& target, int n) {
    return n == 0 ? target + L".tmp" : target + L".tmp-" + std::to_wstring(n);
}

std::string TemporaryFailure(const std::wstring& temporary, const std::string& reason) {
    return "Cannot write the temporary file \"" + Narrow(temporary) + "\": " + reason;
}

// Opens the first temporary name that is free or ours for writing, held
// without sharing writes until it has been moved, so that no other save
// writes into it meanwhile (the move itself needs the sharing of deletes).
// Its path; throws IoError naming the temporary file that failed and why.
std::wstring OpenTemporary(const std::wstring& target, FileHandle& h) {
    std::string firstFailure;
    for (int n = 0; n <= SpareTemporaryNames; ++n) {
        const std::wstring name = TemporaryName(target, n);
        const DWORD attributes = GetFileAttributesW(name.c_str());
        const bool taken = attributes != INVALID_FILE_ATTRIBUTES;
        std::string failure;
        if (taken && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            failure = TemporaryFailure(name, "it is a folder or a link.");
        } else if (taken && (attributes & FILE_ATTRIBUTE_READONLY)) {
            failure = TemporaryFailure(name, "the file is read-only.");
        } else {
            auto open = [&] {
                h.Reset(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
                return h.Valid();
            };
            // Only the fixed name is waited for: another save may hold it for
            // a moment, while a numbered one is tried only once it is needed.
            if (n == 0 ? RetriedWhileHeld(open) : open()) return name;
            failure = TemporaryFailure(name, LastErrorText());
            // A name that was free and still could not be made: the folder
            // takes no new file under any name.
            if (!taken) throw IoError(failure);
        }
        if (firstFailure.empty()) firstFailure = failure;
    }
    throw IoError(firstFailure);
}

}  // namespace

std::optional<std::string> WinFiles::AppDataFolder() {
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
    FileHandle h(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return std::nullopt;
    // Only a file on a disk: a pipe or a device could keep the read waiting.
    if (GetFileType(h.Get()) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h.Get(), &size)) return std::nullopt;
    if (size.QuadPart > LONGLONG(ReadFileLimit)) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return std::nullopt;
    }
    // One byte more than the limit tells a file that grew meanwhile.
    std::string contents(ReadFileLimit + 1, '\0');
    std::size_t done = 0;
    while (done < contents.size()) {
        DWORD got = 0;
        if (!::ReadFile(h.Get(), contents.data() + done, DWORD(contents.size() - done), &got,
                        nullptr)) {
            return std::nullopt;
        }
        if (got == 0) break;
        done += got;
    }
    if (done > ReadFileLimit) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return std::nullopt;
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

    FileHandle h;
    const std::wstring temporary = OpenTemporary(target, h);
    // A failed save removes its temporary file, and names the file whose
    // step failed: the temporary one while writing, the target when moving.
    auto fail = [&](const std::string& message) {
        h.Reset();
        DeleteFileW(temporary.c_str());
        throw IoError(message);
    };
    if (!WriteAll(h.Get(), contents) || !FlushFileBuffers(h.Get())) {
        fail(TemporaryFailure(temporary, LastErrorText()));
    }
    if (!RetriedWhileHeld([&] {
            return MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        })) {
        fail("Cannot write \"" + path + "\": " + LastErrorText());
    }
}

}  // namespace dialvane
