#pragma once
// Starts the desktop's system monitor, without a shell and without waiting.

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "linux/started_program.h"
#include "platform/launcher.h"
#include "qt/event_target.h"

namespace dialvane {

struct LaunchCommand {
    std::string program;  // an absolute path
    std::vector<std::string> arguments;
    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

// Maps a program's name to its path on PATH, "" when absent.
using ProgramFinder = std::function<std::string(const std::string&)>;
// Whether the terminal found at a path can open a window in this session.
using TerminalCheck = std::function<bool(const std::string& path)>;

struct SystemMonitor {
    LaunchCommand command;
    std::string tip;   // for the menu entry: "Starts GNOME System Monitor"
    std::string name;  // for a box: "GNOME System Monitor", "The terminal xterm"
};

// The first system monitor that `find` locates, else the first terminal
// that `works` here, running "top", else nothing.
std::optional<SystemMonitor> FindSystemMonitor(const ProgramFinder& find,
                                               const TerminalCheck& works);

// What FindSystemMonitor would start, in words: "Starts GNOME System
// Monitor", "Starts top in a terminal", or that nothing was found.
std::string SystemMonitorTip(const ProgramFinder& find, const TerminalCheck& works);

// Whether the terminal program named `realName` (a link followed to the
// program it is) opens a window in a session that has a Wayland display or
// not: some terminals speak only Wayland and end at once under X11.
bool TerminalWorksIn(const std::string& realName, bool waylandSession);

// Starts the monitor and watches it for its first second: one that ends with
// an error by then is reported to `events` (Events::OnTaskManagerFailed).
// After that, or when the launcher goes, the monitor is left to run on.
class QtLauncher : public Launcher {
  public:
    explicit QtLauncher(const EventTarget& events);
    bool ShowTaskManager() override;
    std::string TaskManagerTip() override;

  private:
    struct Watched {
        StartedProgram program;
        std::string name;
        QElapsedTimer since;
    };
    void Check();

    const EventTarget& events_;
    std::list<Watched> watched_;
    QTimer checks_;
};

}  // namespace dialvane
