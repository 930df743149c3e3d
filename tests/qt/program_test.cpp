// The real dialvane on the X server in $DISPLAY (Xvfb without a window
// manager, so a window stands where the program puts it).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "gauge/bmp.h"
#include "gauge/geometry.h"
#include "linux/instance_lock.h"
#include "linux/local_socket.h"
#include "program_runner.h"
#include "x11_probe.h"

namespace dialvane::testing {
namespace {

const QString Program = QStringLiteral(DIALVANE_PROGRAM);

PixelBuffer Face(const char* name) {
    std::ifstream in(std::string(DIALVANE_RESOURCES) + "/" + name, std::ios::binary);
    return DecodeBmp(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

bool IsBlack(const Pixel& p) {
    return p.R == 0 && p.G == 0 && p.B == 0;
}

std::string ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// The command line works without a display, and without one the gauge
// says so in a line and ends, instead of Qt's abort and core dump.
TEST(ProgramCommandLineTest, UsageVersionAndMissingDisplay) {
    struct Case {
        QStringList args;
        QString display;  // "" unset
        int exitCode;
        const char* out;  // start of standard output
        const char* err;  // start of standard error
    };
    const Case cases[] = {
        {{"--help"}, "", 0, "Usage: ", ""},        {{"--version"}, "", 0, "dialvane 2.", ""},
        {{"-V"}, ":97531", 0, "dialvane 2.", ""},  {{"--bogus"}, "", 2, "", "Usage: "},
        {{}, "", 1, "", "dialvane: no X display"}, {{}, ":97531", 1, "", "dialvane: no X display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.args.join(" ") + " DISPLAY=" + c.display).toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (!c.display.isEmpty()) env.insert("DISPLAY", c.display);
        p.setProcessEnvironment(env);
        p.start(Program, c.args);
        ASSERT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(p.exitCode(), c.exitCode);
        const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
        EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
        if (c.exitCode == 1) {
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        }
    }
}

// A user's choice of Qt platform for other programs (a Wayland desktop's
// QT_QPA_PLATFORM=wayland) never reaches the gauge: without an X display it
// still says so in one line.
TEST(ProgramCommandLineTest, AnotherQtPlatformStillNeedsTheXDisplay) {
    for (const char* platform : {"wayland", "offscreen", "no-such-platform"}) {
        SCOPED_TRACE(platform);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("DIALVANE_QPA_PLATFORM");
        env.insert("WAYLAND_DISPLAY", "wayland-97531");
        env.insert("QT_QPA_PLATFORM", platform);
        p.setProcessEnvironment(env);
        p.start(Program, {});
        ASSERT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(p.exitCode(), 1);
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(err.startsWith("dialvane: no X display")) << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    }
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!x_.Connected()) GTEST_SKIP() << "needs an X server in DISPLAY";
        ASSERT_TRUE(home_.isValid());
    }

    QString SettingsPath() const { return home_.path() + "/Dialvane/dialvane.ini"; }

    void PrepareSettings(const std::string& contents) {
        ASSERT_TRUE(QDir(home_.path()).mkdir("Dialvane"));
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents.data(), qint64(contents.size()));
    }

    // The program's one mapped window of the given size.
    xcb_window_t WaitForGauge(RunningProgram& program, int width, int height) {
        xcb_window_t found = XCB_NONE;
        WaitFor([&] {
            for (xcb_window_t w : x_.WindowsOf(program.Pid(), true)) {
                const XRect g = x_.Geometry(w);
                if (g.width == width && g.height == height) {
                    found = w;
                    return true;
                }
            }
            return !program.Running();
        });
        return found;
    }

    X11Probe& x_ = X11Probe::Shared();
    QTemporaryDir home_;
};

TEST_F(ProgramTest, FirstStartWritesDefaultsAndShowsASmallShapedGaugeTopRight) {
    RunningProgram program(Program, {}, EnvironmentWithConfigHome(home_.path()));
    const xcb_window_t gauge = WaitForGauge(program, 150, 117);
    ASSERT_NE(gauge, xcb_window_t(XCB_NONE)) << "no 150 x 117 window appeared";

    const XRect root = x_.RootGeometry();
    const XRect g = x_.Geometry(gauge);
    // The default location leaves 8 pixels to the screen's right edge, closer
    // than the snap distance: the gauge lands flush with it.
    EXPECT_EQ(g.x, root.width - g.width);
    EXPECT_EQ(g.y, 20);

    EXPECT_EQ(ReadAll(SettingsPath()), "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");

    const auto state = x_.NetWmState(gauge);
    EXPECT_TRUE(x_.OverrideRedirect(gauge) ||
                std::count(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR") == 1)
        << "the gauge would get a task-bar entry";
    EXPECT_EQ(std::count(state.begin(), state.end(), "_NET_WM_STATE_SKIP_PAGER"), 1);
    EXPECT_NE(x_.InputFocus(), gauge) << "the gauge took the focus";

    // The first frame comes with the first sampling tick: wait for the shape.
    const PixelBuffer face = Face("face-small.bmp");
    const Point hub = FormatGeometries[0].dials[ProcessorDial].hub;
    ASSERT_FALSE(IsBlack(face[hub.Y][hub.X]));
    std::vector<XRect> shape;
    ASSERT_TRUE(WaitFor([&] {
        shape = x_.BoundingShape(gauge);
        return InShape(shape, hub.X, hub.Y);
    })) << "the dial never became solid";

    // The face's pure-black corner and the black margin beside the face are see-through.
    ASSERT_TRUE(IsBlack(face[0][0]));
    EXPECT_FALSE(InShape(shape, 0, 0));
    for (int y = 0; y < g.height; ++y) {
        for (int x = face.Width(); x < g.width; ++x) {
            ASSERT_FALSE(InShape(shape, x, y)) << x << "," << y;
        }
    }
    for (int x = 0; x < g.width; ++x) {
        for (int y = face.Height(); y < g.height; ++y) {
            ASSERT_FALSE(InShape(shape, x, y)) << x << "," << y;
        }
    }
    // And no solid pixel of the window is pure black. Shape and contents reach
    // the server separately, so wait for a moment when both are settled.
    int solid = 0;
    int blackInside = 0;
    const bool settled = WaitFor([&] {
        const std::vector<uint32_t> pixels = x_.Pixels(gauge, g.width, g.height);
        shape = x_.BoundingShape(gauge);
        if (pixels.size() != std::size_t(g.width * g.height)) return false;
        solid = blackInside = 0;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (!InShape(shape, x, y)) continue;
                ++solid;
                if (pixels[std::size_t(y * g.width + x)] == 0) ++blackInside;
            }
        }
        return solid > face.Width() * face.Height() / 4 && blackInside <= solid / 100;
    });
    EXPECT_TRUE(settled) << solid << " solid pixels, " << blackInside << " of them black";
}

TEST_F(ProgramTest, RunsOnTheXDisplayWhateverQtPlatformIsChosenForOtherPrograms) {
    QProcessEnvironment env = EnvironmentWithConfigHome(home_.path());
    env.remove("DIALVANE_QPA_PLATFORM");
    env.insert("WAYLAND_DISPLAY", "wayland-97531");
    env.insert("QT_QPA_PLATFORM", "wayland");
    RunningProgram program(Program, {}, env);
    EXPECT_NE(WaitForGauge(program, 150, 117), xcb_window_t(XCB_NONE))
        << "no gauge on the X display";
    EXPECT_TRUE(program.Running());
}

TEST_F(ProgramTest, LargeFormatAtTransparencyStepTwoFromTheSettings) {
    PrepareSettings("1\r\n2\r\n0\r\n0\r\n0\r\nTRUE\r\n");
    RunningProgram program(Program, {}, EnvironmentWithConfigHome(home_.path()));
    const xcb_window_t gauge = WaitForGauge(program, 205, 160);
    ASSERT_NE(gauge, xcb_window_t(XCB_NONE)) << "no 205 x 160 window appeared";

    const XRect root = x_.RootGeometry();
    const XRect g = x_.Geometry(gauge);
    EXPECT_EQ(g.x, root.width - g.width);
    EXPECT_EQ(g.y, 20);
    // Alpha 255 - 2 x 51 = 153, 60 % of opaque.
    EXPECT_EQ(x_.Cardinal(gauge, "_NET_WM_WINDOW_OPACITY"), uint32_t(0.6 * 0xFFFFFFFFu + 0.5));
    // Nothing was changed, so nothing was written.
    EXPECT_EQ(ReadAll(SettingsPath()), "1\r\n2\r\n0\r\n0\r\n0\r\nTRUE\r\n");
}

TEST_F(ProgramTest, UnmakeableDataFolderShowsTheMessageAndEndsWithoutAGauge) {
    // A folder below a regular file can never be made.
    const QString blocker = home_.path() + "/not-a-folder";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RunningProgram program(Program, {}, EnvironmentWithConfigHome(blocker + "/config"));

    xcb_window_t box = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] {
        for (xcb_window_t w : x_.WindowsOf(program.Pid(), true)) {
            if (x_.Name(w) == "dialvane") box = w;
        }
        return box != XCB_NONE || !program.Running();
    }));
    ASSERT_NE(box, xcb_window_t(XCB_NONE)) << "no message box titled \"dialvane\"";
    for (xcb_window_t w : x_.WindowsOf(program.Pid(), true)) {
        const XRect g = x_.Geometry(w);
        EXPECT_FALSE(g.width == 150 && g.height == 117) << "the gauge appeared";
    }

    // The user presses Enter on the box.
    const QString id = QString::number(box);
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", id}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "Return"}), 0);

    ASSERT_TRUE(program.Process().waitForFinished(15000)) << "the program went on";
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process().exitCode(), 1);
    EXPECT_FALSE(QFile::exists(blocker + "/config/Dialvane"));
}

// Started again while it runs: the later starts end, the running copy stays
// the only gauge.
class RunningCopyTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(runtime_.isValid());
        env_ = EnvironmentWithConfigHome(home_.path());
        env_.insert("XDG_RUNTIME_DIR", runtime_.path());
    }

    // Waits for a later start to end with `code`; true when it made no
    // window meanwhile.
    bool EndsWithoutAWindow(RunningProgram& later, int code = 0) {
        std::vector<xcb_window_t> seen;
        EXPECT_TRUE(WaitFor([&] {
            const auto windows = x_.WindowsOf(later.Pid(), false);
            seen.insert(seen.end(), windows.begin(), windows.end());
            return later.Ended();
        })) << "the later start kept running";
        EXPECT_EQ(later.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.Process().exitCode(), code);
        return seen.empty();
    }
    // Waits for the box of a later start, reads what it said on stderr,
    // closes the box as a person does (Enter) and waits for the start to end.
    QString CloseBoxOf(RunningProgram& later) {
        xcb_window_t box = XCB_NONE;
        WaitFor([&] {
            for (xcb_window_t w : x_.WindowsOf(later.Pid(), true)) {
                if (x_.Name(w) == "dialvane") box = w;
            }
            return box != XCB_NONE || later.Ended();
        });
        EXPECT_NE(box, xcb_window_t(XCB_NONE)) << "no message box";
        if (box != XCB_NONE) {
            const QString id = QString::number(box);
            QProcess::execute("xdotool", {"windowfocus", "--sync", id});
            QProcess::execute("xdotool", {"key", "--clearmodifiers", "Return"});
        }
        EXPECT_TRUE(WaitFor([&] { return later.Ended(); })) << "the start went on";
        return QString::fromLocal8Bit(ReadAll(ErrorFile()).c_str());
    }
    // Where a later start that tells something writes its standard error.
    QString ErrorFile() const { return runtime_.path() + "/stderr"; }
    int Gauges(RunningProgram& a, RunningProgram& b) {
        int gauges = 0;
        for (RunningProgram* p : {&a, &b}) {
            for (xcb_window_t w : x_.WindowsOf(p->Pid(), true)) {
                const XRect g = x_.Geometry(w);
                gauges += g.width == 150 && g.height == 117;
            }
        }
        return gauges;
    }

    QTemporaryDir runtime_;
    QProcessEnvironment env_;
};

TEST_F(RunningCopyTest, ASecondStartEndsWithoutWindowOrWrite) {
    RunningProgram first(Program, {}, env_);
    ASSERT_NE(WaitForGauge(first, 150, 117), xcb_window_t(XCB_NONE));
    ASSERT_TRUE(QFile::exists(SettingsPath()));
    const auto written = std::filesystem::last_write_time(SettingsPath().toStdString());
    const auto windows = x_.WindowsOf(first.Pid(), false);

    RunningProgram second(Program, {}, env_);
    EXPECT_TRUE(EndsWithoutAWindow(second)) << "the second start made a window";
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(x_.WindowsOf(first.Pid(), false), windows);
    EXPECT_EQ(std::filesystem::last_write_time(SettingsPath().toStdString()), written)
        << "the second start wrote the settings file";

    // Another configuration folder is another gauge.
    QTemporaryDir otherHome;
    QProcessEnvironment other = env_;
    other.insert("XDG_CONFIG_HOME", otherHome.path());
    RunningProgram third(Program, {}, other);
    EXPECT_NE(WaitForGauge(third, 150, 117), xcb_window_t(XCB_NONE));
}

TEST_F(RunningCopyTest, TwoStartsAtOnceGiveOneGauge) {
    // Both race for the lock before either has a window: the loser waits for
    // the winner to come up.
    RunningProgram a(Program, {}, env_);
    RunningProgram b(Program, {}, env_);
    ASSERT_TRUE(WaitFor([&] { return a.Ended() || b.Ended(); })) << "both kept running";
    RunningProgram& loser = a.Running() ? b : a;
    EXPECT_EQ(loser.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(loser.Process().exitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return Gauges(a, b) == 1; })) << Gauges(a, b) << " gauges";
    EXPECT_TRUE(a.Running() || b.Running());
}

// A start that cannot reach the running copy says so in a box, and is no
// second gauge: a lock held by a copy that never answers, or one the user
// cannot take.
TEST_F(RunningCopyTest, AStartThatCannotReachTheRunningCopySaysSoInABox) {
    ASSERT_TRUE(QDir(home_.path()).mkdir("Dialvane"));
    struct Case {
        const char* name;
        std::function<std::unique_ptr<InstanceLock>()> block;
        const char* says;
    } const cases[] = {
        {"held, never answering",
         [&] {
             auto held = std::make_unique<InstanceLock>(SettingsPath().toStdString());
             EXPECT_TRUE(held->TryTake());
             return held;
         },
         "does not answer"},
        {"a link in its place",
         [&] {
             std::filesystem::create_symlink("/dev/null", (SettingsPath() + ".lock").toStdString());
             return nullptr;
         },
         "cannot make sure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove((SettingsPath() + ".lock").toStdString());
        const auto block = c.block();
        RunningProgram later(Program, {}, env_, ErrorFile());
        const QString box = CloseBoxOf(later);
        EXPECT_TRUE(box.contains(c.says)) << box.toStdString();
        EXPECT_TRUE(box.contains(SettingsPath())) << box.toStdString();
        EXPECT_EQ(later.Process().exitCode(), 1);
        EXPECT_FALSE(QFile::exists(SettingsPath()));
    }
}

// The lock lies beside the settings file: starts whose sessions tell other
// runtime folders, or that reach the file through a linked folder, find the
// running gauge all the same.
TEST_F(RunningCopyTest, OneGaugeWhateverTheSessionSays) {
    RunningProgram first(Program, {}, env_);
    ASSERT_NE(WaitForGauge(first, 150, 117), xcb_window_t(XCB_NONE));

    QTemporaryDir planted;
    ASSERT_TRUE(QDir(planted.path()).mkdir("dialvane"));
    ASSERT_TRUE(QFile::setPermissions(planted.path() + "/dialvane",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther));
    const QString linked = runtime_.path() + "/linked-config";
    ASSERT_TRUE(QFile::link(home_.path(), linked));
    struct Case {
        const char* name;
        std::function<void(QProcessEnvironment&)> change;
    } const cases[] = {
        {"no runtime folder", [](QProcessEnvironment& e) { e.remove("XDG_RUNTIME_DIR"); }},
        {"a planted runtime folder",
         [&](QProcessEnvironment& e) { e.insert("XDG_RUNTIME_DIR", planted.path()); }},
        {"a linked configuration folder",
         [&](QProcessEnvironment& e) { e.insert("XDG_CONFIG_HOME", linked + "/"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = env_;
        c.change(env);
        RunningProgram later(Program, {}, env);
        EXPECT_TRUE(EndsWithoutAWindow(later)) << "a second gauge appeared";
        EXPECT_TRUE(first.Running());
    }
}

// Started on another display while the gauge runs on this one: the gauge is
// shown where it runs, and a box on the other display says where that is.
TEST_F(RunningCopyTest, AStartOnAnotherDisplayIsToldWhereTheGaugeRuns) {
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForReadyRead(15000)) << "no second X server";
    const QString other = ":" + QString::fromLatin1(server.readLine()).trimmed();
    struct Stop {
        QProcess& server;
        ~Stop() {
            server.terminate();
            server.waitForFinished(5000);
        }
    } stop{server};

    RunningProgram first(Program, {}, env_);
    ASSERT_NE(WaitForGauge(first, 150, 117), xcb_window_t(XCB_NONE));
    QProcessEnvironment env = env_;
    env.insert("DISPLAY", other);
    RunningProgram later(Program, {}, env, ErrorFile());
    QProcessEnvironment onOther = QProcessEnvironment::systemEnvironment();
    onOther.insert("DISPLAY", other);
    ASSERT_TRUE(WaitFor([&] {
        QProcess find;
        find.setProcessEnvironment(onOther);
        find.start("xdotool", {"search", "--name", "^dialvane$"});
        find.waitForFinished(5000);
        return !find.readAllStandardOutput().trimmed().isEmpty() || later.Ended();
    })) << "no box on the other display";
    QProcess key;
    key.setProcessEnvironment(onOther);
    key.start("xdotool", {"search", "--name", "^dialvane$", "windowfocus", "--sync", "key",
                          "--clearmodifiers", "Return"});
    key.waitForFinished(10000);
    ASSERT_TRUE(WaitFor([&] { return later.Ended(); })) << "the box was not closed";
    EXPECT_EQ(later.Process().exitCode(), 0);
    const QString said = QString::fromLocal8Bit(ReadAll(ErrorFile()).c_str());
    EXPECT_TRUE(said.contains("on display " + QString::fromLocal8Bit(qgetenv("DISPLAY")) +
                              ", and was shown there"))
        << said.toStdString();
    EXPECT_TRUE(first.Running());
}

// Connections that send nothing are dropped after a short while and never
// keep a later start from being served.
TEST_F(RunningCopyTest, IdleConnectionsAreDroppedAndDoNotBlockALaterStart) {
    RunningProgram first(Program, {}, env_);
    ASSERT_NE(WaitForGauge(first, 150, 117), xcb_window_t(XCB_NONE));
    const auto descriptors = [&] {
        const std::filesystem::path fds = "/proc/" + std::to_string(first.Pid()) + "/fd";
        return std::distance(std::filesystem::directory_iterator(fds),
                             std::filesystem::directory_iterator());
    };
    std::optional<std::string> socketPath;
    ASSERT_TRUE(WaitFor([&] {
        return bool(socketPath = InstanceLock(SettingsPath().toStdString()).Recorded());
    })) << "the running copy recorded no socket";
    const auto before = descriptors();
    std::vector<UniqueFd> idle;
    for (int i = 0; i < 200; ++i) idle.push_back(ConnectTo(*socketPath));
    ASSERT_TRUE(idle.back()) << "could not connect";

    RunningProgram later(Program, {}, env_);
    EXPECT_TRUE(EndsWithoutAWindow(later));
    EXPECT_TRUE(WaitFor([&] { return descriptors() <= before + 2; }))
        << descriptors() << " descriptors, " << before << " before";
}

// Paths are bytes: a configuration folder or a home whose name is no UTF-8
// holds the settings like any other.
TEST_F(RunningCopyTest, AConfigurationFolderOrHomeNamedInAnyBytesWorks) {
    const QByteArray base = QFile::encodeName(runtime_.path());
    struct Case {
        const char* name;
        const char* variable;  // set to base + the bytes below; the other one unset
        const char* bytes;
        const char* settings;  // below it
    } const cases[] = {
        {"XDG_CONFIG_HOME", "XDG_CONFIG_HOME", "/cfg-\377\376", "/Dialvane/dialvane.ini"},
        {"HOME", "HOME", "/home-\377\376", "/.config/Dialvane/dialvane.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made by the shell, since a QString cannot carry the bytes.
        QProcessEnvironment env = env_;
        env.remove("XDG_CONFIG_HOME");
        env.insert("BASE", QString::fromLocal8Bit(base));
        const QString script = QString(
                                   "d=\"$BASE$(printf '%1')\"; mkdir -p \"$d\" && %2=\"$d\" "
                                   "exec \"$0\"")
                                   .arg(c.bytes, c.variable);
        RunningProgram program("/bin/sh", {"-c", script, Program}, env);
        EXPECT_NE(WaitForGauge(program, 150, 117), xcb_window_t(XCB_NONE));
        QProcess ls;
        ls.setProcessEnvironment(env);
        ls.start("/bin/sh",
                 {"-c", QString("cat \"$BASE$(printf '%1')%2\"").arg(c.bytes, c.settings)});
        ls.waitForFinished(5000);
        EXPECT_EQ(ls.readAllStandardOutput().toStdString(), "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");
    }
}

TEST_F(RunningCopyTest, AKilledGaugeLeavesNothingThatBlocksTheNextStart) {
    auto first = std::make_unique<RunningProgram>(Program, QStringList{}, env_);
    ASSERT_NE(WaitForGauge(*first, 150, 117), xcb_window_t(XCB_NONE));
    first->Process().kill();  // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(first->Process().waitForFinished(5000));
    first.reset();
    const QStringList left =
        QDir(runtime_.path() + "/dialvane").entryList({"*.socket"}, QDir::System);
    EXPECT_EQ(left.size(), 1) << "no socket was left behind to test with";

    RunningProgram next(Program, {}, env_);
    ASSERT_NE(WaitForGauge(next, 150, 117), xcb_window_t(XCB_NONE)) << "blocked by the killed copy";
    // And it answers on the socket it made anew.
    RunningProgram later(Program, {}, env_);
    EXPECT_TRUE(EndsWithoutAWindow(later));
    EXPECT_TRUE(next.Running());
}

}  // namespace
}  // namespace dialvane::testing
