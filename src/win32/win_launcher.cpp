// The task manager, started by its full path.

#include "win32/win_launcher.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "win32/system_folder.h"

namespace dialvane {

std::wstring TaskManagerPath() {
    return SystemFilePath(L"taskmgr.exe");
}

bool WinLauncher::ShowTaskManager() {
    const std::wstring path = TaskManagerPath();
    if (path.empty()) return true;
    // The result goes unchecked: a failed start goes unnoticed.
    ShellExecuteW(nullptr, L"open", path.c_str(), L"", nullptr, SW_SHOWNORMAL);
    return true;
}

}  // namespace dialvane
