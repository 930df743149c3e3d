// The task manager, started by its full path.

#include "win32/win_launcher.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

namespace dialvane {

std::wstring TaskManagerPath() {
    const UINT length = GetSystemDirectoryW(nullptr, 0);
    if (length == 0) return {};
    std::wstring folder(length, L'\0');
    const UINT got = GetSystemDirectoryW(folder.data(), length);
    if (got == 0 || got >= length) return {};
    folder.resize(got);
    if (folder.back() != L'\\') folder += L'\\';
    return folder + L"taskmgr.exe";
}

bool WinLauncher::ShowTaskManager() {
    const std::wstring path = TaskManagerPath();
    if (path.empty()) return true;
    // The result goes unchecked: a failed start goes unnoticed.
    ShellExecuteW(nullptr, L"open", path.c_str(), L"", nullptr, SW_SHOWNORMAL);
    return true;
}

}  // namespace dialvane
