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
constexpr const char* Monitors[] = {
    "gnome-system-monitor",
    "plasma-systemmonitor",
    "ksysguard",
    "xfce4-taskmanager",
    "mate-system-monitor",
    "lxqt-taskmanager",
    "lxtask",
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
    for (const char* name : Monitors) {
        if (std::string path = find(name); !path.empty()) return LaunchCommand{path, {}};
    }
    for (const Terminal& t : Terminals) {
        if (std::string path = find(t.name); !path.empty()) return LaunchCommand{path, t.runTop};
    }
    return std::nullopt;
}

bool QtLauncher::ShowTaskManager() {
    const auto command = SystemMonitorCommand([](const std::string& name) {
        return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
    });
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
