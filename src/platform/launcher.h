#pragma once
// Programs the gauge starts and does not wait for.

#include <string>

namespace dialvane {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts the system's task manager (Windows: taskmgr.exe from the system
    // folder; Linux: the first system monitor found, else a terminal running
    // top). False when there was nothing to start or it could not be started;
    // Windows reports its own failures and always answers true.
    virtual bool ShowTaskManager() = 0;
    // What ShowTaskManager would start on this desktop, for the menu entry's
    // tip; empty where the entry's caption says it already (Windows).
    virtual std::string TaskManagerTip() = 0;
};

}  // namespace dialvane
