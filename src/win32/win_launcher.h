#pragma once
// Starts the system's task manager by its full path in the system folder, so
// that no file of the current or the program's folder is ever taken for it.

#include <string>

#include "platform/launcher.h"

namespace dialvane {

// The system folder's taskmgr.exe, UTF-16; empty when the folder is unknown.
std::wstring TaskManagerPath();

class WinLauncher : public Launcher {
  public:
    bool ShowTaskManager() override;
    // The caption names Task Manager already.
    std::string TaskManagerTip() override { return {}; }
};

}  // namespace dialvane
