#pragma once
// Programs the gauge starts and does not wait for.

namespace dialvane {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts the system's task manager (Windows: taskmgr.exe from the system
    // folder; Linux: the first system monitor found). A failure goes unnoticed.
    virtual void ShowTaskManager() = 0;
};

}  // namespace dialvane
