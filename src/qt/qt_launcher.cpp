// The system monitor of the desktop, found on PATH.

#include "qt/qt_launcher.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "qt/child_descriptor_limit.h"

namespace dialvane {
namespace {

// clang-format off
// GNOME, KDE (Plasma 5.2x, then older), Xfce, MATE, LXQt, LXDE.
struct Monitor {
    const char* name;
    const char* title;  // as the menu entry's tip names it
};

const Monitor Monitors[] = {
    {"gnome-system-monitor", "GNOME System Monitor"},
    {"plasma-systemmonitor", "KDE System Monitor"},
    {"ksysguard",            "KSysGuard"},
    {"xfce4-taskmanager",    "Xfce Task Manager"},
    {"mate-system-monitor",  "MATE System Monitor"},
    {"lxqt-taskmanager",     "LXQt Task Manager"},
    {"lxtask",               "LXTask"},
};

struct Terminal {
    const char* name;
    std::vector<std::string> runTop;  // the arguments that run "top" in it
};

const Terminal Terminals[] = {
    {"x-terminal-emulator", {"-e", "top"}},
    {"gnome-terminal",      {"--", "top"}},
    {"konsole",             {"-e", "top"}},
    {"xfce4-terminal",      {"-e", "top"}},
    {"mate-terminal",       {"-e", "top"}},
    {"qterminal",           {"-e", "top"}},
    {"lxterminal",          {"-e", "top"}},
    {"xterm",               {"-e", "top"}},
};
// clang-format on

}  // namespace

std::optional<LaunchCommand> SystemMonitorCommand(
    const std::function<std::string(const std::string&)>& find) {
    for (const Monitor& m : Monitors) {
        if (std::string path = find(m.name); !path.empty()) return LaunchCommand{path, {}};
    }
    for (const Terminal& t : Terminals) {
        if (std::string path = find(t.name); !path.empty()) return LaunchCommand{path, t.runTop};
    }
    return std::nullopt;
}

std::string SystemMonitorTip(const std::function<std::string(const std::string&)>& find) {
    for (const Monitor& m : Monitors) {
        if (!find(m.name).empty()) return std::string("Starts ") + m.title;
    }
    for (const Terminal& t : Terminals) {
        if (!find(t.name).empty()) return std::string("Starts top in ") + t.name;
    }
    return "No system monitor or terminal was found to start";
}

namespace {

std::string FindOnPath(const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

}  // namespace

std::string QtLauncher::TaskManagerTip() {
    return SystemMonitorTip(FindOnPath);
}

bool QtLauncher::ShowTaskManager() {
    const auto command = SystemMonitorCommand(FindOnPath);
    if (!command) return false;
    QStringList arguments;
    for (const std::string& a : command->arguments) arguments << QString::fromStdString(a);
    const StartingDescriptorLimit limit;
    // It starts in the home folder, not in the gauge's: a terminal wrapper
    // with an empty PATH entry must not find programs planted beside us.
    return QProcess::startDetached(QString::fromStdString(command->program), arguments,
                                   QDir::homePath());
}

}  // namespace dialvane
