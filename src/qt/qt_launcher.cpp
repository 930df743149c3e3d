// The system monitor of the desktop, found on PATH.

#include "qt/qt_launcher.h"

#include <QDir>
#include <QFileInfo>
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
    {"gkrellm",              "GKrellM"},
    {"xosview",              "xosview"},
    {"conky",                "Conky"},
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

// Terminals that open no window without a Wayland display.
const char* const WaylandOnlyTerminals[] = {"foot", "footclient"};
// clang-format on

}  // namespace

std::optional<SystemMonitor> FindSystemMonitor(const ProgramFinder& find,
                                               const TerminalCheck& works) {
    for (const Monitor& m : Monitors) {
        if (std::string path = find(m.name); !path.empty()) {
            return SystemMonitor{{path, {}}, std::string("Starts ") + m.title, m.title};
        }
    }
    for (const Terminal& t : Terminals) {
        if (std::string path = find(t.name); !path.empty() && works(path)) {
            return SystemMonitor{{path, t.runTop},
                                 "Starts top in a terminal",
                                 std::string("The terminal ") + t.name};
        }
    }
    return std::nullopt;
}

std::string SystemMonitorTip(const ProgramFinder& find, const TerminalCheck& works) {
    const auto choice = FindSystemMonitor(find, works);
    return choice ? choice->tip : "No system monitor or terminal was found to start";
}

bool TerminalWorksIn(const std::string& realName, bool waylandSession) {
    for (const char* name : WaylandOnlyTerminals) {
        if (realName == name) return waylandSession;
    }
    return true;
}

namespace {

std::string FindOnPath(const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

// x-terminal-emulator and the like are links: the program they lead to decides.
bool WorksInThisSession(const std::string& path) {
    const QFileInfo real(QFileInfo(QString::fromStdString(path)).canonicalFilePath());
    return TerminalWorksIn(real.fileName().toStdString(),
                           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

// How long a started monitor is watched, and how often it is looked at then.
constexpr qint64 WatchedFor = 1000;
constexpr int CheckEvery = 100;

}  // namespace

QtLauncher::QtLauncher(const EventTarget& events) : events_(events) {
    checks_.setInterval(CheckEvery);
    QObject::connect(&checks_, &QTimer::timeout, [this] { Check(); });
}

std::string QtLauncher::TaskManagerTip() {
    return SystemMonitorTip(FindOnPath, WorksInThisSession);
}

bool QtLauncher::ShowTaskManager() {
    const auto choice = FindSystemMonitor(FindOnPath, WorksInThisSession);
    if (!choice) return false;
    const StartingDescriptorLimit limit;
    // It starts in the home folder, not in the gauge's: a terminal wrapper
    // with an empty PATH entry must not find programs planted beside us.
    auto program = StartedProgram::Start(choice->command.program, choice->command.arguments,
                                         QDir::homePath().toStdString());
    if (!program) return false;
    watched_.push_back({std::move(*program), choice->name, {}});
    watched_.back().since.start();
    checks_.start();
    return true;
}

void QtLauncher::Check() {
    std::vector<ProgramEnd> failed;
    for (auto it = watched_.begin(); it != watched_.end();) {
        const auto ended = it->program.Ended();
        if (ended && ended->Failed()) failed.push_back({it->name, *ended});
        // Past its first second it runs on unwatched; its waiter reaps it.
        if (ended || it->since.elapsed() >= WatchedFor) {
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    if (watched_.empty()) checks_.stop();
    // Last: the box that says so runs an event loop, in which checks go on.
    for (const ProgramEnd& end : failed)
        events_.Send([&](Events& e) { e.OnTaskManagerFailed(end); });
}

}  // namespace dialvane
