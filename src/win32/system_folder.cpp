// Full paths of files in the system folder.

#include "win32/system_folder.h"

#include <windows.h>

namespace dialvane {

std::wstring SystemFilePath(const wchar_t* name) {
    const UINT length = GetSystemDirectoryW(nullptr, 0);
    if (length == 0) return {};
    std::wstring folder(length, L'\0');
    const UINT got = GetSystemDirectoryW(folder.data(), length);
    if (got == 0 || got >= length) return {};
    folder.resize(got);
    if (folder.back() != L'\\') folder += L'\\';
    return folder + name;
}

}  // namespace dialvane
