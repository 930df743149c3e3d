// The whole program, built with AddressSanitizer, UndefinedBehaviorSanitizer
// and LeakSanitizer, driven through every menu command, the tray icon and
// dragging on a desktop of its own while short-lived processes storm every
// core; it must end through "Exit" with status 0 and no sanitizer report.
// Run by scripts/lib/sanitized-program.sh, not by ctest.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "desktop.h"
#include "gauge/geometry.h"
#include "program_runner.h"

namespace dialvane::testing {
namespace {

const QString Program = QStringLiteral(DIALVANE_PROGRAM);
const QString Suppressions = QStringLiteral(DIALVANE_LSAN_SUPPRESSIONS);

// Generous: the sanitized program shares two loaded cores with the storm.
constexpr auto Patience = std::chrono::seconds(40);
// Written into the settings file as the gauge's first location, in the two lines that Drag later
// reads back.
constexpr int StartX = 400, StartY = 300;

struct Size {
    int width, height;
};
// Window sizes by format. The two widths must stay different, because Hub and Drag tell the format
// from the width alone.
constexpr Size Small{150, 117}, Large{205, 160};

// Processes that start and end at once, one loop on every core, for as long
// as the storm lives: the process list gains and loses rows at every refresh.
class ProcessStorm {
  public:
    ProcessStorm() {
        // hardware_concurrency may return 0 when the number is not known, and the storm still
        // needs one loop.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            auto& loop = loops_.emplace_back(std::make_unique<QProcess>());
            // With the output sent to the null device there is no pipe that the test would have to
            // drain while the loops run.
            loop->setStandardOutputFile(QProcess::nullDevice());
            loop->setStandardErrorFile(QProcess::nullDevice());
            loop->start("sh", {"-c", "while :; do /bin/true; done"});
            // The result is not looked at here; a loop that failed to start makes Running() false,
            // which the test asserts right after building the storm.
            loop->waitForStarted(5000);
        }
    }
    ~ProcessStorm() {
        for (auto& loop : loops_) {
            // This reaches the shell alone; the /bin/true it may have just started ends by itself.
            loop->kill();
            loop->waitForFinished(5000);
        }
    }
    bool Running() const {
        return std::all_of(loops_.begin(), loops_.end(),
                           [](const auto& loop) { return loop->state() == QProcess::Running; });
    }

  private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The polling waits of the fixture and the test share this one limit, so a slower machine needs a
// change in Patience and not in the steps.
bool Eventually(const std::function<bool()>& done) {
    return WaitFor(done, Patience);
}

QString ReadText(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, which lets callers poll for a setting or count
    // monitor starts before the file exists.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class SanitizedProgramTest : public ::testing::Test {
  protected:
    // A skip or a failed assertion in here keeps the test body from running, so the body can rely
    // on the desktop and the folders.
    void SetUp() override {
        if (const QString missing = Desktop::MissingPrograms(); !missing.isEmpty()) {
            GTEST_SKIP() << "needs " << missing.toStdString() << " (scripts/test installs them)";
        }
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString();
        ASSERT_TRUE(scratch_.isValid());
        // WriteSettings and InstallStubMonitor open files in these folders without creating them.
        // The autostart folder is left out, so there is no login entry until the program makes
        // one.
        for (const char* folder : {"config/Dialvane", "home", "bin", "reports"}) {
            ASSERT_TRUE(QDir(scratch_.path()).mkpath(folder));
        }
        desktop_ = std::make_unique<Desktop>(true);
        ASSERT_TRUE(desktop_->Failure().isEmpty()) << desktop_->Failure().toStdString();
        ASSERT_TRUE(desktop_->StartCompositor());
    }

    QString Path(const QString& name) const { return scratch_.filePath(name); }
    QString SettingsPath() const { return Path("config/Dialvane/dialvane.ini"); }
    QString EntryPath() const { return Path("config/autostart/dialvane.desktop"); }
    QString MonitorLog() const { return Path("monitor-started"); }

    // The first system monitor the program looks for, as a stub that only
    // notes that it ran.
    void InstallStubMonitor() {
        const QString stub = Path("bin/gnome-system-monitor");
        QFile f(stub);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Appending adds one line per start, which is what the monitor step counts. The single
        // quotes keep a path with spaces in one piece.
        f.write(("#!/bin/sh\necho started >> '" + MonitorLog() + "'\n").toUtf8());
        f.close();
        // A newly written file has no execute permission, and without it the stub could not be run
        // by its name.
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void WriteSettings() {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Six lines with CRLF ends, which Setting reads by an index from 0: format, transparency
        // step, always on top, x, y, smooth pointing. The test thus starts in small format,
        // opaque, not on top, at 400, 300 and with smoothing on; the first steps expect that
        // state.
        f.write(QStringLiteral("0\r\n0\r\n0\r\n%1\r\n%2\r\nTRUE\r\n")
                    .arg(StartX)
                    .arg(StartY)
                    .toLatin1());
    }

    QProcessEnvironment ProgramEnvironment() const {
        QProcessEnvironment env = desktop_->Environment(Path("config"));
        env.insert("HOME", Path("home"));
        // The stub's folder goes in front, so its name is found there before a real monitor
        // installed on the machine.
        env.insert("PATH", Path("bin") + ":" + env.value("PATH"));
        // Every report goes to a file of its own, also those of bootlace.
        const QString reports = Path("reports");
        // The runtime appends a dot and the process id to log_path, so processes do not overwrite
        // one another's reports, and Reports() finds them by listing the folder.
        env.insert("ASAN_OPTIONS", "detect_leaks=1:log_path=" + reports + "/asan");
        env.insert("UBSAN_OPTIONS",
                   "print_stacktrace=1:halt_on_error=1:log_path=" + reports + "/ubsan");
        // Without print_suppressions=0 a list of the matched suppressions would be printed at
        // exit, and Reports() would no longer be empty after a good run.
        env.insert("LSAN_OPTIONS", "print_suppressions=0:suppressions=" + Suppressions);
        return env;
    }

    QString Reports() const {
        QString all;
        const QDir dir(Path("reports"));
        for (const QString& name : dir.entryList(QDir::Files)) {
            // The header goes in even for an empty file, so the mere existence of a report makes
            // the result non-empty and fails the final check.
            all += "== " + name + "\n" + ReadText(dir.filePath(name));
        }
        return all;
    }

    X11Probe& X() { return desktop_->X(); }
    // Asks the server anew at each call, because windows come and go between two polls; window ids
    // are not kept unless a step needs the same window again.
    std::vector<xcb_window_t> Mapped() { return X().AllWindowsOf(program_->Pid(), true); }
    xcb_window_t Named(const std::function<bool(const std::string&)>& match) {
        for (xcb_window_t w : Mapped()) {
            if (match(X().Name(w))) return w;
        }
        return XCB_NONE;
    }
    xcb_window_t Gauge() {
        // Compared as a whole, because the title of the about box begins with the same word and a
        // prefix test could return that window instead.
        return Named([](const std::string& name) { return name == "Dialvane"; });
    }
    xcb_window_t AboutBox() {
        return Named(
            [](const std::string& name) { return name.rfind("Dialvane desktop", 0) == 0; });
    }
    int ShadowCount() {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the comparison adds 1 for each window that passes. The steps expect 3 such windows
        // around the small gauge and 7 around the large one.
        for (xcb_window_t w : Mapped()) n += X().Name(w).rfind("SF", 0) == 0;
        return n;
    }
    // The open popup menu: a tall override-redirect window.
    bool MenuOpen() {
        for (xcb_window_t w : Mapped()) {
            // The height is part of the test: a menu of 150 pixels or less would go unseen, and
            // Choose would then fail with "no menu".
            if (X().OverrideRedirect(w) && X().Geometry(w).height > 150) return true;
        }
        return false;
    }
    xcb_window_t TrayIcon() {
        for (xcb_window_t w : Mapped()) {
            const XRect g = X().Geometry(w);
            // The icon is told by its shape, not its name: the first square window up to 64 pixels
            // wide. The gauge itself is square in neither format.
            if (g.width == g.height && g.width <= 64) return w;
        }
        return XCB_NONE;
    }
    bool GaugeIs(Size size) {
        const XRect g = X().Geometry(Gauge());
        return g.width == size.width && g.height == size.height;
    }
    bool Shown(Size size, int shadows) { return GaugeIs(size) && ShadowCount() == shadows; }
    bool Hidden() { return Gauge() == XCB_NONE && ShadowCount() == 0; }
    bool HasState(xcb_window_t window, const std::string& state) {
        const auto states = X().NetWmState(window);
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    bool OpacityOfStep(int step) {
        const auto opacity = X().Cardinal(Gauge(), "_NET_WM_WINDOW_OPACITY");
        // An opaque window may lack the property altogether, so its absence counts as step 0 just
        // like the full value.
        if (step == 0) return !opacity || *opacity == 0xFFFFFFFFu;
        // One step takes away 51 of 255, that is 20 %. Step 1 leaves 204 / 255 = 0.8, so the
        // 32-bit property must be 3435973836; step 4 leaves 0.2, or 858993459.
        return opacity == uint32_t(std::llround((255 - 51 * step) / 255.0 * 0xFFFFFFFFu));
    }
    // value() gives an empty string for an index past the end, so a missing or half-written file
    // makes a poll try again instead of crashing the test.
    QString Setting(int line) { return ReadText(SettingsPath()).split("\r\n").value(line); }

    bool MoveTo(Point p) {
        // The two dashes end the options, so a negative coordinate is not taken for one.
        return desktop_->Xdotool({"mousemove", "--", QString::number(p.X), QString::number(p.Y)});
    }
    bool Click(Point p, int button) {
        return MoveTo(p) && desktop_->Xdotool({"click", QString::number(button)});
    }
    bool Keys(QStringList keys) {
        // The pause of 80 ms between keys gives a busy program time to move the selection or open
        // a submenu before the next key arrives.
        return desktop_->Xdotool(QStringList{"key", "--delay", "80"} + keys);
    }
    // The processor dial's hub: always solid.
    Point Hub() {
        const XRect g = X().Geometry(Gauge());
        // The hub is given relative to the window, in the geometry of the format now shown, so the
        // window's position is added below. Reading it afresh keeps clicks on target after a drag
        // or a change of format.
        const Point hub = FormatGeometries[g.width == Large.width ? 1 : 0].dials[ProcessorDial].hub;
        return {g.x + hub.X, g.y + hub.Y};
    }
    // The icon's middle, or a point near its corner: far enough from the
    // middle that two quick presses there are no double click.
    Point TrayPoint(bool middle = true) {
        const XRect g = X().Geometry(TrayIcon());
        return middle ? Point{g.x + g.width / 2, g.y + g.height / 2} : Point{g.x + 2, g.y + 2};
    }

    // The keys that choose top-level entry `item` (no disabled entry above
    // it) and, when given, its sub-item.
    static QStringList MenuKeys(int item, int subItem) {
        QStringList keys;
        for (int i = 0; i <= item; ++i) keys << "Down";
        if (subItem >= 0) {
            keys << "Right";
            for (int i = 0; i < subItem; ++i) keys << "Down";
        }
        return keys << "Return";
    }
    // A menu chosen from a moment ago may not have closed yet on a busy
    // machine: the next click would only close it.
    bool FromDial(int item, int subItem = -1) {
        return Choose(
            "dial", [&] { return Click(Hub(), 3); }, item, subItem);
    }
    bool FromTray(int item, int subItem = -1) {
        return Choose(
            "tray", [&] { return Click(TrayPoint(), 1); }, item, subItem);
    }
    // Waits for the old menu to go, clicks, waits for the new one and then types. True means just
    // that the keys were sent; whether the command worked is for the caller to wait for. The click
    // comes in as a function because it must happen after the first wait, with the gauge's
    // position at that moment.
    bool Choose(const std::string& from, const std::function<bool()>& click, int item,
                int subItem) {
        if (!Eventually([&] { return !MenuOpen(); })) return Noted("a menu stayed open");
        if (!click()) return Noted("the click on the " + from + " failed");
        if (!Eventually([&] { return MenuOpen(); })) return Noted("no menu from the " + from);
        return Keys(MenuKeys(item, subItem)) || Noted("xdotool failed");
    }
    // Escape is sent once the menu is seen, since a key sent earlier would be lost and the menu
    // would then stay open.
    bool CloseMenu() {
        return Eventually([&] { return MenuOpen(); }) && Keys({"Escape"}) &&
               Eventually([&] { return !MenuOpen(); });
    }
    // A left-button drag of the dial by `by`, in steps, released once the
    // gauge has followed; the location is stored in small-format terms. Never
    // near an edge, where the gauge would snap, and never while on top.
    bool Drag(Point by) {
        const Point from = Hub();
        const XRect start = X().Geometry(Gauge());
        // Worked out before the press, while the window still stands at its starting place: the
        // target position minus the offset of the current format.
        const Point stored = Point{start.x + by.X, start.y + by.Y} -
                             FormatOffsetFor(start.width == Large.width ? 1 : 0);
        const auto above = [&] { return HasState(Gauge(), "_NET_WM_STATE_ABOVE"); };
        // The gauge goes on top when the program takes the press: only then
        // does it know where the pointer started.
        if (!MoveTo(from) || !desktop_->Xdotool({"mousedown", "1"}) || !Eventually(above)) {
            return Noted("the press was not taken");
        }
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target: -30 goes
            // through -7, -15 and -22 to -30, although 30 is no multiple of 4.
            if (!MoveTo({from.X + by.X * step / 4, from.Y + by.Y * step / 4})) return false;
        }
        const bool followed = Eventually([&] {
            const XRect g = X().Geometry(Gauge());
            return g.x == start.x + by.X && g.y == start.y + by.Y;
        });
        // Read while the button is still down, so the message below tells where the gauge stood
        // before the release could move it.
        const XRect g = X().Geometry(Gauge());
        // The release comes first in the condition, so the button goes up even when the gauge did
        // not follow.
        if (!desktop_->Xdotool({"mouseup", "1"}) || !followed) {
            return Noted("gauge at " + std::to_string(g.x) + "," + std::to_string(g.y) +
                         ", expected " + std::to_string(start.x + by.X) + "," +
                         std::to_string(start.y + by.Y));
        }
        // The release must both take the gauge off the top and store the new location, so the next
        // step starts from a settled state.
        return Eventually([&] {
                   return !above() && Setting(3) == QString::number(stored.X) &&
                          Setting(4) == QString::number(stored.Y);
               }) ||
               Noted("stored " + Setting(3).toStdString() + "," + Setting(4).toStdString() +
                     ", expected " + std::to_string(stored.X) + "," + std::to_string(stored.Y));
    }
    // What the program shows, for a failed step's message.
    std::string Scene() {
        std::string scene =
            "settings: " + ReadText(SettingsPath()).replace("\r\n", " ").toStdString();
        for (xcb_window_t w : Mapped()) {
            const XRect g = X().Geometry(w);
            scene += "\n  '" + X().Name(w) + "' " + std::to_string(g.width) + "x" +
                     std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
                     std::to_string(g.y) + (X().OverrideRedirect(w) ? " override-redirect" : "");
        }
        const auto [x, y] = X().Pointer();
        return scene + "\n  pointer at " + std::to_string(x) + "," + std::to_string(y) +
               ", focus " + std::to_string(X().InputFocus());
    }
    // Returns false so that it can end a return statement or an || chain: the failure passes on
    // and the reason stays in note_ for the message.
    bool Noted(const std::string& what) {
        note_ = what;
        return false;
    }

    // Members are destroyed in reverse order: the program's handle first, then the desktop, and
    // last the folder that holds their files.
    QTemporaryDir scratch_;
    std::string note_;  // what a failed step saw
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<RunningProgram> program_;
};

TEST_F(SanitizedProgramTest, EveryCommandUnderAProcessStormThenExitWithoutAReport) {
    InstallStubMonitor();
    WriteSettings();
    // A local of the test body, so the loops run through all the steps and the exit and are
    // stopped before the fixture's members go.
    const ProcessStorm storm;
    ASSERT_TRUE(storm.Running());
    const auto began = std::chrono::steady_clock::now();
    program_ = std::make_unique<RunningProgram>(Program, QStringList{}, ProgramEnvironment());
    // The wait also ends when the program dies, so a crash at the start shows its report at once
    // instead of after the full limit.
    ASSERT_TRUE(Eventually([&] { return Shown(Small, 3) || !program_->Running(); }));
    ASSERT_TRUE(program_->Running()) << Reports().toStdString();
    // The steps click at the hub, and a click on a part outside the window's shape would go to
    // whatever lies beneath.
    ASSERT_TRUE(Eventually([&] {
        return InShape(X().BoundingShape(Gauge()), FormatGeometries[0].dials[ProcessorDial].hub.X,
                       FormatGeometries[0].dials[ProcessorDial].hub.Y);
    })) << "the dial never became solid";
    ASSERT_TRUE(Eventually([&] { return TrayIcon() != XCB_NONE; })) << "no tray icon";

    const auto toggled = [&](int item, const std::function<bool()>& done) {
        return FromDial(item) && Eventually(done);
    };
    const auto monitorStarts = [&] { return ReadText(MonitorLog()).count("started"); };
    const XRect root = X().RootGeometry();

    struct Step {
        const char* what;
        std::function<bool()> run;
    };
    // The order matters: a step starts from the state the one before it left, so a new step has to
    // put back the format, visibility, transparency and on-top state that the following ones
    // expect.
    const Step steps[] = {
        {"tray left click opens the menu", [&] { return Click(TrayPoint(), 1) && CloseMenu(); }},
        {"tray right click hides",
         [&] { return Click(TrayPoint(), 3) && Eventually([&] { return Hidden(); }); }},
        // Away from the first click, so that the two presses are no double click.
        {"tray right click shows",
         [&] { return Click(TrayPoint(false), 3) && Eventually([&] { return Shown(Small, 3); }); }},
        {"Format > Large",
         [&] {
             return FromDial(1, 1) &&
                    Eventually([&] { return Shown(Large, 7) && Setting(0) == "1"; });
         }},
        {"Format > Small",
         [&] {
             return FromDial(1, 0) &&
                    Eventually([&] { return Shown(Small, 3) && Setting(0) == "0"; });
         }},
        // From the tray: the gauge may be changing its size and place.
        {"Format > Large, then Small from the tray during the fade",
         [&] {
             // There is no wait for the large format in between, so the second command arrives
             // while the first may still be under way; the end state has to be that of the second.
             return FromDial(1, 1) && FromTray(1, 0) &&
                    Eventually([&] { return Shown(Small, 3) && Setting(0) == "0"; });
         }},
        {"every Transparency step, then 0 %",
         [&] {
             // Ends with 0 so that the gauge is opaque again, and no value repeats its neighbour,
             // so each choice has to change both the window and the file.
             for (int step : {1, 2, 3, 4, 0}) {
                 if (!FromDial(2, step) || !Eventually([&] {
                         return OpacityOfStep(step) && Setting(1) == QString::number(step);
                     })) {
                     return false;
                 }
             }
             return true;
         }},
        {"Transparency 80 %, then 20 % during the fade",
         [&] {
             // Step 4 is not waited for, so step 1 can interrupt its fade. The last two lines
             // bring the gauge back to opaque for the steps after it.
             return FromDial(2, 4) && FromDial(2, 1) &&
                    Eventually([&] { return OpacityOfStep(1) && Setting(1) == "1"; }) &&
                    FromDial(2, 0) &&
                    Eventually([&] { return OpacityOfStep(0) && Setting(1) == "0"; });
         }},
        {"Show the Taskmanager starts the monitor",
         [&] {
             // Counted beforehand, so exactly one new start is required, whatever the log already
             // holds.
             const int before = monitorStarts();
             return toggled(3, [&] { return monitorStarts() == before + 1; });
         }},
        {"Start at login on, the menu opens again",
         [&] { return toggled(4, [&] { return QFile::exists(EntryPath()); }) && CloseMenu(); }},
        {"Start at login off, the menu opens again",
         [&] { return toggled(4, [&] { return !QFile::exists(EntryPath()); }) && CloseMenu(); }},
        {"Always on top on",
         [&] {
             return toggled(
                 5, [&] { return HasState(Gauge(), "_NET_WM_STATE_ABOVE") && Setting(2) == "1"; });
         }},
        {"Always on top off",
         [&] {
             return toggled(
                 5, [&] { return !HasState(Gauge(), "_NET_WM_STATE_ABOVE") && Setting(2) == "0"; });
         }},
        {"Smooth pointing off", [&] { return toggled(7, [&] { return Setting(5) == "FALSE"; }); }},
        {"Smooth pointing on", [&] { return toggled(7, [&] { return Setting(5) == "TRUE"; }); }},
        {"drags",
         [&] {
             // Three directions, with a net move of 50 to the right and 80 down; each drag checks
             // the stored location as well.
             return Drag({-120, 60}) && Drag({200, -150}) && Drag({-30, 170});
         }},
        {"Default location glides to the top right",
         [&] {
             return toggled(6, [&] {
                 const XRect g = X().Geometry(Gauge());
                 // The default location is stored as 0, 0, while the window itself stands at the
                 // right edge, 20 pixels below the top. The settings alone would not show that the
                 // glide has ended.
                 return Setting(3) == "0" && Setting(4) == "0" && g.y == 20 &&
                        g.x == root.width - g.width;
             });
         }},
        // Away from the default location, which enables its entry again.
        {"drag back from the default location",
         [&] {
             // MenuKeys counts the entries above the chosen one, so About (9) and Exit (8) later
             // on need the entry for the default location (6) enabled.
             return Drag({-500, 280});
         }},
        {"Visibility > Hide from the dial",
         [&] { return FromDial(0, 1) && Eventually([&] { return Hidden(); }); }},
        {"Visibility > Show from the tray menu",
         [&] { return FromTray(0, 0) && Eventually([&] { return Shown(Small, 3); }); }},
        {"Format > Large from the tray menu, dragged",
         [&] {
             // The wait comes before the drag because Drag takes the format and its starting point
             // from the window as it is then. This is the one drag that uses the large format's
             // offset.
             return FromTray(1, 1) && Eventually([&] { return Shown(Large, 7); }) && Drag({50, 40});
         }},
        {"About, closed with Enter",
         [&] {
             // Declared outside the wait, whose condition assigns it, so the same window can be
             // given the focus before Return is sent.
             xcb_window_t box = XCB_NONE;
             return FromDial(9) && Eventually([&] { return (box = AboutBox()) != XCB_NONE; }) &&
                    desktop_->Focus(box) && Keys({"Return"}) &&
                    Eventually([&] { return AboutBox() == XCB_NONE; });
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Checked before each step, so a crash after the previous one is reported with its
        // sanitizer output and not as a wait that ran out.
        ASSERT_TRUE(program_->Running()) << Reports().toStdString();
        const auto stepBegan = std::chrono::steady_clock::now();
        // Otherwise a note left by an earlier step could turn up in the message of this one.
        note_.clear();
        ASSERT_TRUE(step.run()) << note_ << "\n" << Scene() << "\n" << Reports().toStdString();
        std::printf("%5.1f s  %s\n", Seconds(std::chrono::steady_clock::now() - stepBegan),
                    step.what);
    }
    // Had a loop died on the way, the later steps would have run under less load than the test
    // promises.
    ASSERT_TRUE(storm.Running()) << "the storm stopped early";

    const int64_t pid = program_->Pid();
    // Taken before Exit, because TrayIcon() searches the program's own windows and could not name
    // the icon once they are gone.
    const xcb_window_t icon = TrayIcon();
    ASSERT_TRUE(FromDial(8));  // Exit
    // Leak checking at the end takes its time.
    ASSERT_TRUE(program_->Process().waitForFinished(120000)) << "still running after Exit";
    std::printf("driven for %.0f s, Exit included\n",
                Seconds(std::chrono::steady_clock::now() - began));
    // A crash has no meaningful exit code, so the way the process ended is checked apart from the
    // code.
    EXPECT_EQ(program_->Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_->Process().exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists("/proc/" + QString::number(pid))) << "the program lives on";
    EXPECT_FALSE(X().Mapped(icon)) << "the tray icon stayed";
    // Read after the process has ended, since leaks are looked for at exit. A report from a child
    // process would not show in the program's exit code, so the files are checked too.
    const QString reports = Reports();
    EXPECT_TRUE(reports.isEmpty()) << reports.toStdString();
}

}  // namespace
}  // namespace dialvane::testing
