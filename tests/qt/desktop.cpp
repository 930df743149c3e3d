// A desktop of its own for a test.

#include "desktop.h"

#include <QStandardPaths>

#include "program_runner.h"

namespace dialvane::testing {
namespace {

// Builds a private X session in dependent steps: the server, a probe connected to it, the window
// manager, then the panel if wanted. The constructor stops at the first step that fails and leaves
// the reason in failure_, so Failure() must be checked before X(), whose probe does not exist if
// the server never came up. Later programs and tools find the session through Environment(), which
// carries display_. A successful process start is not taken as readiness; the waits look at what
// the display itself reports.
const QStringList Needed = {"Xvfb", "openbox", "tint2", "picom", "xdotool"};

}  // namespace

QString Desktop::MissingPrograms() {
    QStringList missing;
    for (const QString& program : Needed) {
        if (QStandardPaths::findExecutable(program).isEmpty()) missing << program;
    }
    return missing.join(' ');
}

Desktop::Desktop(bool withPanel) {
    // Xvfb picks a free display and names it on the descriptor given.
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    // Descriptor 1 is the server's standard output, which QProcess pipes to this test, so "99" and
    // a newline read there become display ":99".
    xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb_.setStandardErrorFile(QProcess::nullDevice());
    xvfb_.start();
    QByteArray number;
    // The number may arrive in pieces, so only the newline completes it. The result is not needed:
    // a timeout and a server that exited both leave the newline missing, which the next check
    // catches.
    WaitFor([&] {
        xvfb_.waitForReadyRead(50);
        number += xvfb_.readAllStandardOutput();
        return number.contains('\n') || xvfb_.state() == QProcess::NotRunning;
    });
    if (!number.contains('\n')) {
        failure_ = "Xvfb did not start";
        return;
    }
    display_ = ":" + QString::fromLatin1(number.trimmed());
    probe_ = std::make_unique<X11Probe>(display_.toStdString());
    if (!probe_->Connected()) {
        failure_ = "cannot connect to " + display_;
        return;
    }
    // A window manager owns WM_S0 while it manages screen 0; the process merely running does not
    // show that yet.
    if (!Start(windowManager_, "openbox", {"--sm-disable"}) ||
        !WaitFor([&] { return probe_->SelectionOwned("WM_S0"); })) {
        failure_ = "openbox did not start";
        return;
    }
    if (withPanel && !StartPanel()) failure_ = "tint2 did not open its system tray";
}

// The server goes last, so that the programs and the probe are not cut off from their display
// while still in use. Pieces that were never started are passed over by Stop.
Desktop::~Desktop() {
    Stop(compositor_);
    Stop(panel_);
    Stop(windowManager_);
    probe_.reset();
    Stop(xvfb_);
}

// True means only that the process started within five seconds; callers wait for its selection on
// the display themselves.
bool Desktop::Start(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProgram(program);
    process.setArguments(arguments);
    QProcessEnvironment env = Environment(home_.filePath("config"));
    env.insert("XDG_CACHE_HOME", home_.filePath("cache"));
    env.insert("XDG_DATA_HOME", home_.filePath("data"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    return process.waitForStarted(5000);
}

// Asks first and kills after three seconds, so a program that ignores the request cannot hold up
// the test for long.
void Desktop::Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

bool Desktop::StartPanel() {
    // The panel's strut shrinks the work area.
    return Start(panel_, "tint2", {}) &&
           WaitFor([&] { return probe_->SelectionOwned("_NET_SYSTEM_TRAY_S0"); }) && WaitFor([&] {
               const auto area = probe_->WorkArea();
               return area && area->height < probe_->RootGeometry().height;
           });
}

// The X server releases a selection when its owner's connection closes, so the same wait serves
// for a killed panel too.
bool Desktop::StopPanel(bool kill) {
    if (kill) {
        panel_.kill();
        panel_.waitForFinished(3000);
    } else {
        Stop(panel_);
    }
    return WaitFor([&] { return !probe_->SelectionOwned("_NET_SYSTEM_TRAY_S0"); });
}

bool Desktop::StartCompositor() {
    return Start(compositor_, "picom", {"--backend", "xrender"}) &&
           WaitFor([&] { return probe_->SelectionOwned("_NET_WM_CM_S0"); });
}

bool Desktop::StopCompositor() {
    Stop(compositor_);
    return WaitFor([&] { return !probe_->SelectionOwned("_NET_WM_CM_S0"); });
}

// An empty configHome leaves XDG_CONFIG_HOME as inherited, which is what Run uses for its tools.
QProcessEnvironment Desktop::Environment(const QString& configHome) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    if (!configHome.isEmpty()) env.insert("XDG_CONFIG_HOME", configHome);
    // The XEmbed tray of the panel, not a StatusNotifier host on some session bus.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    // Either of these two variables could lead a Qt program to a platform other than this X
    // display.
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    // At the scale of this desktop's resources, whatever the test's own runs at.
    env.remove("QT_SCALE_FACTOR");
    env.remove("QT_SCREEN_SCALE_FACTORS");
    return env;
}

bool Desktop::Xdotool(const QStringList& arguments) {
    return Run("xdotool", arguments);
}

bool Desktop::SplitScreen() {
    // Looked up here because xrandr is not among the Needed programs.
    if (QStandardPaths::findExecutable("xrandr").isEmpty()) return false;
    const XRect root = probe_->RootGeometry();
    const int half = root.width / 2;
    // WIDTH/MMWIDTHxHEIGHT/MMHEIGHT+X+Y at 96 dpi; the first takes the
    // server's one output, the second shows through none.
    const auto monitor = [&](int x) {
        // On the 1280x800 screen half is 640, and 640 * 254 / 960 gives 169 mm, 800 * 254 / 960
        // gives 211 mm. The left monitor is "640/169x800/211+0+0", the right one the same with
        // "+640+0".
        return QString("%1/%2x%3/%4+%5+0")
            .arg(half)
            .arg(half * 254 / 960)
            .arg(root.height)
            .arg(root.height * 254 / 960)
            .arg(x);
    };
    return Run("xrandr", {"--setmonitor", "left", monitor(0), "screen"}) &&
           Run("xrandr", {"--setmonitor", "right", monitor(half), "none"});
}

bool Desktop::Run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(Environment(QString()));
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(program, arguments);
    // A tool that cannot start or outlasts ten seconds fails the wait. The exit status comes
    // before the code, which means nothing after a crash.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// Success is the server reporting the focus on this window, not xdotool's exit code. Each of the
// five attempts waits up to three seconds.
bool Desktop::Focus(xcb_window_t window) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Xdotool({"windowfocus", QString::number(window)}) &&
            WaitFor([&] { return probe_->InputFocus() == window; }, std::chrono::seconds(3))) {
            return true;
        }
    }
    return false;
}

}  // namespace dialvane::testing
