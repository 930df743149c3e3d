// The small roles of the Linux platform: screens, version strings, the
// system monitor, the tray's clicks, timers, message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "gauge/bmp.h"
#include "linux/env_guard.h"
#include "program_runner.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_launcher.h"
#include "qt/qt_resources.h"
#include "qt/qt_screen.h"
#include "qt/qt_timers.h"
#include "qt/qt_tray_icon.h"
#include "recording_events.h"

namespace dialvane {
namespace {

using testing::RecordingEvents;

// The screen that shares the largest area with the window wins; distance decides only when no
// screen overlaps it. The result is an index into the list given.
TEST(ScreenHoldingTest, MostOverlapElseNearest) {
    // Right and bottom edges are exclusive, so the two screens meet at x = 1920 without sharing a
    // pixel. A window from 1800 to 1950 has 120 of its 150 columns on the left screen and gives 0;
    // from 1880 to 2030 it has 40 there and 110 on the right one, and gives 1.
    const std::vector<Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    struct Case {
        Rect window;
        int screen;
    } cases[] = {
        {{100, 100, 250, 217}, 0},     {{1800, 20, 1950, 137}, 0},  // mostly on the left screen
        {{1880, 20, 2030, 137}, 1},                                 // mostly on the right one
        {{3300, 20, 3450, 137}, 1},                                 // off to the right: nearest
        {{-500, -500, -350, -383}, 0},                              // off to the top left
        {{2000, 1100, 2150, 1217}, 1},                              // below the right screen only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenHolding(c.window, two), c.screen) << c.window.Left << "," << c.window.Top;
    }
    // Without screens there is no valid index, so a caller must check for -1 before using the
    // result.
    EXPECT_EQ(ScreenHolding({0, 0, 10, 10}, {}), -1);
}

TEST(QtScreenTest, WorkAreaIsTheAvailableGeometryOfTheScreen) {
    QtScreen screen;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const Rect area = screen.WorkAreaOf({10, 10, 160, 127});
    // QRect's right() and bottom() name the last pixel inside, while Rect ends one past it: a
    // screen 1920 wide from 0 has right() 1919 and gives 1920.
    EXPECT_EQ(area, (Rect{available.left(), available.top(), available.right() + 1,
                          available.bottom() + 1}));
    // The default location's: the primary screen's, wherever its panels are.
    EXPECT_EQ(screen.PrimaryWorkArea(), area);
}

TEST(QtResourcesTest, VersionStringsAndFaces) {
    QtResources resources;
    EXPECT_EQ(resources.GetVersionInfo("ProductVersion"), "2.0.0.0");
    EXPECT_EQ(resources.GetVersionInfo("FileVersion"), "2.0.0.0");
    // These two need only be present; their wording is free to change without breaking the test.
    EXPECT_FALSE(resources.GetVersionInfo("FileDescription").empty());
    EXPECT_FALSE(resources.GetVersionInfo("CompanyName").empty());
    EXPECT_EQ(resources.GetVersionInfo("LegalCopyright"), "");
    // Keys are matched with their case, and an unknown or empty key gives an empty string rather
    // than an error.
    EXPECT_EQ(resources.GetVersionInfo("productversion"), "");
    EXPECT_EQ(resources.GetVersionInfo(""), "");

    // The faces come as encoded bitmaps, so decoding them here checks both that they are compiled
    // in and that the gauge's own decoder can read them.
    const PixelBuffer small = DecodeBmp(resources.FaceBitmap(FaceFormat::Small));
    const PixelBuffer large = DecodeBmp(resources.FaceBitmap(FaceFormat::Large));
    EXPECT_EQ(small.Width(), 138);
    EXPECT_EQ(small.Height(), 105);
    EXPECT_EQ(large.Width(), 193);
    EXPECT_EQ(large.Height(), 148);
}

TEST(SystemMonitorCommandTest, FirstMonitorElseATerminalRunningTop) {
    // The order of onPath means nothing, as the search has its own order of preference: with
    // ksysguard listed before plasma-systemmonitor, the latter is still chosen. No command means
    // that nothing can be started, as with top alone, which needs a terminal to run in.
    struct Case {
        std::vector<std::string> onPath;
        std::optional<LaunchCommand> command;
    } cases[] = {
        {{"gnome-system-monitor", "xterm"}, LaunchCommand{"/p/gnome-system-monitor", {}}},
        {{"ksysguard", "plasma-systemmonitor"}, LaunchCommand{"/p/plasma-systemmonitor", {}}},
        {{"xfce4-taskmanager"}, LaunchCommand{"/p/xfce4-taskmanager", {}}},
        {{"mate-system-monitor"}, LaunchCommand{"/p/mate-system-monitor", {}}},
        {{"lxqt-taskmanager", "konsole"}, LaunchCommand{"/p/lxqt-taskmanager", {}}},
        {{"xterm", "x-terminal-emulator"}, LaunchCommand{"/p/x-terminal-emulator", {"-e", "top"}}},
        {{"gnome-terminal", "xterm"}, LaunchCommand{"/p/gnome-terminal", {"--", "top"}}},
        {{"xterm"}, LaunchCommand{"/p/xterm", {"-e", "top"}}},
        {{"top"}, std::nullopt},
        {{}, std::nullopt},
        // Monitors that are no desktop's own come before any terminal.
        {{"xterm", "gkrellm"}, LaunchCommand{"/p/gkrellm", {}}},
        {{"xterm", "conky", "xosview"}, LaunchCommand{"/p/xosview", {}}},
        // A terminal that cannot open a window here is passed over.
        {{"x-terminal-emulator", "xterm", "broken"}, LaunchCommand{"/p/xterm", {"-e", "top"}}},
        {{"x-terminal-emulator", "broken"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both questions to the system are passed in as functions, so the programs installed on
        // the test machine play no part. The first turns a name into a path, or an empty string
        // when it is not found; the second tells whether the terminal at a path can work.
        const auto monitor = FindSystemMonitor(
            [&](const std::string& name) {
                for (const auto& p : c.onPath) {
                    if (p == name) return "/p/" + name;
                }
                return std::string();
            },
            // "broken": x-terminal-emulator leads to a terminal that fails here.
            [&](const std::string& path) {
                // The word is a marker in the list and not a program to find. With
                // x-terminal-emulator, xterm and the marker, the first terminal is refused and the
                // search goes on to xterm.
                const bool broken =
                    std::find(c.onPath.begin(), c.onPath.end(), "broken") != c.onPath.end();
                return !(broken && path == "/p/x-terminal-emulator");
            });
        const auto command = monitor ? std::optional(monitor->command) : std::nullopt;
        // The guard is for the case with an empty list, which has no first element to print.
        EXPECT_EQ(command, c.command) << (c.onPath.empty() ? "" : c.onPath[0]);
    }
}

TEST(SystemMonitorCommandTest, TheTipNamesWhatWouldStart) {
    // The tip must agree with what the launcher would choose, so the cases follow the same
    // preferences: a known monitor is called by its display name, and a terminal gives the same
    // text whichever one it is.
    const struct {
        std::vector<std::string> onPath;
        const char* tip;
    } cases[] = {
        {{"gnome-system-monitor", "xterm"}, "Starts GNOME System Monitor"},
        {{"ksysguard", "plasma-systemmonitor"}, "Starts KDE System Monitor"},
        {{"lxtask"}, "Starts LXTask"},
        {{"xterm", "konsole"}, "Starts top in a terminal"},
        {{"gkrellm", "xterm"}, "Starts GKrellM"},
        {{"top"}, "No system monitor or terminal was found to start"},
    };
    for (const auto& c : cases) {
        const auto find = [&](const std::string& name) {
            for (const auto& p : c.onPath) {
                if (p == name) return "/p/" + name;
            }
            return std::string();
        };
        EXPECT_EQ(SystemMonitorTip(find, [](const std::string&) { return true; }), c.tip)
            << c.onPath[0];
    }
    // A terminal that cannot open a window here is not offered either.
    const auto onlyFoot = [](const std::string& name) {
        return name == "x-terminal-emulator" ? std::string("/p/x-terminal-emulator")
                                             : std::string();
    };
    // The only terminal is found but refused, and the tip must then be the same as when nothing is
    // found at all.
    EXPECT_EQ(SystemMonitorTip(onlyFoot, [](const std::string&) { return false; }),
              "No system monitor or terminal was found to start");
}

// foot speaks only Wayland: under X11 alone it ends at once.
TEST(SystemMonitorCommandTest, AWaylandOnlyTerminalWorksOnlyWithAWaylandDisplay) {
    const struct {
        const char* terminal;
        bool wayland, works;
    } cases[] = {
        {"foot", false, false}, {"foot", true, true},  {"footclient", false, false},
        {"xterm", false, true}, {"xterm", true, true}, {"konsole", false, true},
    };
    // Only the two foot programs depend on the flag here; xterm works with either value.
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalWorksIn(c.terminal, c.wayland), c.works)
            << c.terminal << " " << c.wayland;
    }
}

TEST(QtLauncherTest, StartsTheMonitorFoundOnPathWithoutWaiting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString monitor = dir.filePath("xfce4-taskmanager");
    QFile script(monitor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes down its arguments and folder, then lingers: the gauge must not wait for it.
    script.write("#!/bin/sh\necho \"[$*] $PWD\" > \"$0.ran\"\n/bin/sleep 5\n");
    // Linux refuses to execute a file that is still open for writing, so it must be closed before
    // the launch.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Only the stand-in: a real system monitor installed on this machine
    // would be found first.
    testing::EnvGuard path("PATH");
    // The search path now holds this folder alone, which is why the script calls sleep by its full
    // path.
    path.Set(dir.path().toStdString());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    testing::EnvGuard homeVariable("HOME");
    // Gives the child a home folder that is known and empty, to compare with the folder it writes
    // down.
    homeVariable.Set(home.path().toStdString());
    EventTarget target;
    QtLauncher launcher(target);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(launcher.ShowTaskManager());
    // The script lingers for five seconds, so a launcher that waited for it would go well past
    // this limit, while a slow machine still has time to spare.
    EXPECT_LT(timer.elapsed(), 2500);
    QFile ran(monitor + ".ran");
    // The shell creates the output file before echo writes to it, so existence alone could let the
    // test read an empty file.
    ASSERT_TRUE(testing::WaitFor([&] { return ran.exists() && ran.size() > 0; }));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    // No arguments, and started in the home folder rather than the gauge's.
    EXPECT_EQ(ran.readAll().toStdString(), "[] " + home.path().toStdString() + "\n");
}

TEST(QtLauncherTest, SaysSoWhenNoMonitorOrTerminalIsFound) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    testing::EnvGuard path("PATH");
    // An existing but empty folder: the search runs as usual and finds neither a monitor nor a
    // terminal.
    path.Set(empty.path().toStdString());
    EventTarget target;
    EXPECT_FALSE(QtLauncher(target).ShowTaskManager());
}

// A monitor or terminal that ends with an error in its first second is
// reported to the core; one that ends well, or later, is not.
TEST(QtLauncherTest, AnEarlyEndWithAnErrorIsReported) {
    struct Case {
        const char* program;
        const char* script;
        const char* reported;  // "" for nothing
    };
    // The two numbers at the end of a report are the exit code and the signal, and the one that
    // does not apply is 0: "exit 3" gives "3 0", and a script that ends itself with TERM gives "0
    // 15". The last case fails only after 1.6 seconds, too late to be reported.
    const Case cases[] = {
        {"xfce4-taskmanager", "exit 3", "task manager failed: Xfce Task Manager 3 0"},
        {"xfce4-taskmanager", "kill -TERM $$", "task manager failed: Xfce Task Manager 0 15"},
        {"xterm", "exit 1", "task manager failed: The terminal xterm 1 0"},
        {"xfce4-taskmanager", "exit 0", ""},
        {"xfce4-taskmanager", "/bin/sleep 1.6; exit 4", ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile script(dir.filePath(c.program));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        testing::EnvGuard path("PATH");
        path.Set(dir.path().toStdString());

        RecordingEvents events;
        EventTarget target;
        target.Set(&events);
        QtLauncher launcher(target);
        // Succeeds even for a program that is about to fail: the return value speaks of the start
        // alone, and an early end comes later as an event.
        ASSERT_TRUE(launcher.ShowTaskManager()) << c.script;
        const std::vector<std::string> expected =
            *c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>{};
        // Past the watched second, or until the report came.
        QElapsedTimer timer;
        timer.start();
        // When a report is expected, the loop ends with the first log entry or after ten seconds.
        // When none is, it runs the full 2.2 seconds whatever the log holds, which outlasts the
        // script that ends at 1.6 seconds and so would catch a wrong report.
        while (timer.elapsed() < (*c.reported ? 10000 : 2200) &&
               (events.log.empty() || !*c.reported)) {
            // The report is delivered through the event loop, so sleeping here instead would leave
            // the log empty.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_EQ(events.log, expected) << c.script;
    }
}

TEST(TrayIconTest, ClicksAsTheCoreNamesThem) {
    const std::pair<QSystemTrayIcon::ActivationReason, TrayMouse> cases[] = {
        {QSystemTrayIcon::Trigger, TrayMouse::LeftDown},
        {QSystemTrayIcon::Context, TrayMouse::RightDown},
        {QSystemTrayIcon::DoubleClick, TrayMouse::LeftDoubleClick},
        {QSystemTrayIcon::MiddleClick, TrayMouse::Other},
        {QSystemTrayIcon::Unknown, TrayMouse::Other},
    };
    for (auto [reason, mouse] : cases) EXPECT_EQ(TrayMouseOf(reason), mouse) << int(reason);
}

TEST(TrayIconTest, ActivationReachesTheCoreAndTheTipIsCut) {
    RecordingEvents events;
    EventTarget target;
    QtTrayIcon tray(target, ProgramIcon());
    EXPECT_FALSE(tray.Icon().icon().isNull()) << "the program's icon is not compiled in";
    // Without a menu of its own the icon leaves the right click to the core, which hears of it as
    // an activation.
    EXPECT_TRUE(tray.Icon().contextMenu() == nullptr);

    tray.AddTrayIcon(std::string(200, 'x'));
    // The tip of 200 characters is cut to 127.
    EXPECT_EQ(tray.Icon().toolTip().size(), 127);
    EXPECT_TRUE(tray.Icon().isVisible());

    // No listener is set yet, so this click is dropped without harm and is not kept for later. The
    // log below therefore holds the second click alone.
    emit tray.Icon().activated(QSystemTrayIcon::Trigger);  // before the core listens
    target.Set(&events);
    emit tray.Icon().activated(QSystemTrayIcon::Context);
    EXPECT_EQ(events.log, std::vector<std::string>{"tray 1"});

    // Off X11 there is no tray: a hidden gauge could not be reached.
    EXPECT_EQ(tray.TrayIconReachable(), QSystemTrayIcon::isSystemTrayAvailable());
    tray.RemoveTrayIcon();
    EXPECT_FALSE(tray.Icon().isVisible());
    // A removed icon counts as unreachable even where the desktop has a tray.
    EXPECT_FALSE(tray.TrayIconReachable());
}

TEST(QtTimersTest, TicksReachTheCoreAndRestartWithANewInterval) {
    RecordingEvents events;
    EventTarget target;
    target.Set(&events);
    QtTimers timers(target);
    timers.StopTimer(TimerId::Refresh);  // never started: nothing happens
    timers.StartTimer(TimerId::Animation, 5);
    EXPECT_TRUE(timers.Active(TimerId::Animation));
    EXPECT_EQ(timers.Interval(TimerId::Animation), 5);
    while (events.log.size() < 3) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Three ticks from a single start show that the timer repeats until it is stopped.
    EXPECT_EQ(events.log[0], "timer " + std::to_string(int(TimerId::Animation)));

    // Starting a running timer replaces its interval; no stop is needed in between.
    timers.StartTimer(TimerId::Animation, 9);
    EXPECT_EQ(timers.Interval(TimerId::Animation), 9);
    timers.StopTimer(TimerId::Animation);
    EXPECT_FALSE(timers.Active(TimerId::Animation));
    // Timers are kept apart by id, so one that was never started reads as inactive.
    EXPECT_FALSE(timers.Active(TimerId::Sampling));
}

TEST(QtDialogsTest, WarningAndPlainBoxesWithTheCaption) {
    for (auto [icon, expected] : {std::pair{MessageIcon::Warning, QMessageBox::Warning},
                                  std::pair{MessageIcon::None, QMessageBox::NoIcon}}) {
        // Starts as an icon that neither case expects, so the test fails if the box is never seen.
        QMessageBox::Icon seenIcon = QMessageBox::Critical;
        QString seenCaption;
        QString seenText;
        // ShowMessage blocks until its box is closed, so the look at the box must be scheduled
        // beforehand. The timer fires inside the box's own event loop, and the captured locals are
        // still alive then.
        QTimer::singleShot(20, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    seenIcon = box->icon();
                    seenCaption = box->windowTitle();
                    seenText = box->text();
                    // Closes the box and lets ShowMessage return; without it the test would wait
                    // for a user.
                    box->accept();
                }
            }
        });
        QtDialogs().ShowMessage("Dialvane v2.0.0.0", "Some text", icon);
        EXPECT_EQ(seenIcon, expected);
        EXPECT_EQ(seenCaption.toStdString(), "Dialvane v2.0.0.0");
        EXPECT_EQ(seenText.toStdString(), "Some text");
    }
}

}  // namespace
}  // namespace dialvane
