// A file's path as the system finally opens its folder.

#include "win32/real_path.h"

#include <windows.h>

#include "win32/file_handle.h"

namespace dialvane {
namespace {

// "\\?\C:\x" is "C:\x", "\\?\UNC\server\share" is "\\server\share".
std::wstring WithoutLongPrefix(std::wstring path) {
    if (path.rfind(LR"(\\?\UNC\)", 0) == 0) return L"\\" + path.substr(7);
    if (path.rfind(LR"(\\?\)", 0) == 0) return path.substr(4);
    return path;
}

std::optional<std::wstring> FinalPath(HANDLE h) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), DWORD(buffer.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return std::nullopt;
        // Too small: n is the size needed, with the terminating zero.
        if (n < buffer.size()) {
            buffer.resize(n);
            return WithoutLongPrefix(buffer);
        }
        buffer.resize(n);
    }
}

}  // namespace

std::optional<std::wstring> RealFilePath(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::nullopt;
    // A folder opens only with backup semantics; nothing is read or locked.
    FileHandle folder(CreateFileW(path.substr(0, slash).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.Valid()) return std::nullopt;
    const auto real = FinalPath(folder.Get());
    if (!real) return std::nullopt;
    const bool root = !real->empty() && real->back() == L'\\';
    return *real + (root ? L"" : L"\\") + path.substr(slash + 1);
}

}  // namespace dialvane
