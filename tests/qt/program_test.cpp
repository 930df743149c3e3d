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
#include <iterator>
#include <memory>

#include "gauge/bmp.h"
#include "gauge/geometry.h"
#include "linux/instance_lock.h"
#include "program_runner.h"
#include "shell/instance_name.h"
#include "x11_probe.h"

namespace dialvane::testing {
namespace {

const QString Program = QStringLiteral(DIALVANE_PROGRAM);

TPixmap Face(const char* name) {
    std::ifstream in(std::string(DIALVANE_RESOURCES) + "/" + name, std::ios::binary);
    return DecodeBmp(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

bool IsBlack(const TRGB32& p) {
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
    const TPixmap face = Face("face-small.bmp");
    const TPoint hub = ImgSize[0].CPUCenter;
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

TEST_F(RunningCopyTest, ACopyThatHoldsTheLockButNeverAnswersIsNoSuccess) {
    // The lock of this settings file, held by a copy that is not listening.
    const auto folder = PrivateFolderIn(runtime_.path().toStdString(), "dialvane");
    ASSERT_TRUE(folder);
    InstanceLock held(*folder + "/" + InstanceName(SettingsPath().toStdString()) + ".lock");
    ASSERT_TRUE(held.TryTake());

    RunningProgram later(Program, {}, env_);
    EXPECT_TRUE(EndsWithoutAWindow(later, 1));
    EXPECT_FALSE(QFile::exists(SettingsPath()));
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
