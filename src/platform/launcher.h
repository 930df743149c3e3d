#pragma once
// Programs the gauge starts and does not wait for.

#include <string>

namespace dialvane {

// How a program ended: its exit status, or the signal that ended it.
struct ProgramExit {
    int exitStatus = 0;  // when it exited
    int signal = 0;      // when a signal ended it; then exitStatus is 0
    // A non-zero exit status or an ending signal.
    bool Failed() const { return exitStatus != 0 || signal != 0; }
    friend bool operator==(const ProgramExit&, const ProgramExit&) = default;
};

// A started task manager that ended with an error just after its start.
struct ProgramEnd {
    std::string program;  // in plain words: "GNOME System Monitor", "The terminal xterm"
    ProgramExit exit;
};

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts the system's task manager (Windows: taskmgr.exe from the system
    // folder; Linux: the first system monitor found, else a terminal running
    // top). False when there was nothing to start or it could not be started;
    // Windows reports its own failures and always answers true. Linux: when
    // the program ends with an error within a second (a terminal that cannot
    // open a window here, say), Events::OnTaskManagerFailed says so later.
    virtual bool ShowTaskManager() = 0;
    // What ShowTaskManager would start on this desktop, for the menu entry's
    // tip; empty where the entry's caption says it already (Windows).
    virtual std::string TaskManagerTip() = 0;
};

}  // namespace dialvane
