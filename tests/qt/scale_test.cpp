// The display scale on Linux: what the desktop announces (Xft.dpi in the
// X resource database, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) as the
// gauge reads it on a real X server, Qt kept from scaling the gauge's
// windows itself, and changes of it reaching the core.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <optional>

#include "desktop.h"
#include "linux/env_guard.h"
#include "program_runner.h"
#include "qt/qt_platform.h"
#include "recording_events.h"

namespace dialvane {
namespace {

using testing::RecordingEvents;

// Runs the event loop for `ms` milliseconds.
void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// On Qt's offscreen platform there is no resource database: the variables alone.
TEST(QtScreenScaleTest, TheVariablesForTheScreenHoldingTheWindow) {
    const struct {
        std::optional<std::string> scaleFactor, screenFactors;
        double scale;
    } cases[] = {
        {std::nullopt, std::nullopt, 1.0}, {"2", std::nullopt, 2.0}, {"1.5", std::nullopt, 1.5},
        {std::nullopt, "1.25", 1.25},      {"2", "1.25", 2.5},  // the first screen by its place
        {"2", "other=3;1.5", 2.0},  // the second place: another screen's
        {"abc", "other=2", 1.0},
    };
    testing::EnvGuard scaleFactor("QT_SCALE_FACTOR");
    testing::EnvGuard screenFactors("QT_SCREEN_SCALE_FACTORS");
    QtScreen screen;
    for (const auto& c : cases) {
        scaleFactor.Set(c.scaleFactor);
        screenFactors.Set(c.screenFactors);
        EXPECT_DOUBLE_EQ(screen.ScaleOf({10, 10, 160, 127}), c.scale)
            << c.scaleFactor.value_or("-") << " " << c.screenFactors.value_or("-");
    }
}

TEST(QtPlatformScaleTest, ChangesReachTheCoreOncePerBurstThroughItsEvents) {
    RecordingEvents events;
    QtPlatform platform;
    QScreen* screen = QGuiApplication::primaryScreen();
    emit screen->logicalDotsPerInchChanged(192);
    RunFor(50);  // before the core listens: nothing
    platform.SetEvents(&events);
    RunFor(20);
    EXPECT_TRUE(events.log.empty()) << events.log.front();

    emit screen->logicalDotsPerInchChanged(192);
    emit screen->logicalDotsPerInchChanged(144);
    EXPECT_TRUE(events.log.empty()) << "told inside the signal, before Qt has settled";
    RunFor(50);
    EXPECT_EQ(events.log, std::vector<std::string>{"scale"});

    // The dial's native window comes when it is first shown; it is followed from then on.
    platform.windows().SetWindowVisible(MainWindow, true);
    QWindow* dial = platform.windows().Dial().windowHandle();
    ASSERT_NE(dial, nullptr);
    RunFor(20);
    events.log.clear();
    emit dial->screenChanged(screen);
    RunFor(50);
    EXPECT_EQ(events.log, std::vector<std::string>{"scale"});
    // Shown again: still told once.
    platform.windows().SetWindowVisible(MainWindow, false);
    platform.windows().SetWindowVisible(MainWindow, true);
    events.log.clear();
    emit dial->screenChanged(screen);
    RunFor(50);
    EXPECT_EQ(events.log, std::vector<std::string>{"scale"});

    platform.SetEvents(nullptr);
    events.log.clear();
    emit screen->logicalDotsPerInchChanged(96);
    RunFor(50);
    EXPECT_TRUE(events.log.empty());
}

}  // namespace

namespace testing {
namespace {

const QString Probe = QStringLiteral(DIALVANE_SCALE_PROBE);

// The scale probe, its lines read from its output; killed if it still runs
// when the test ends.
class RunningProbe {
  public:
    explicit RunningProbe(const QProcessEnvironment& environment) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setProcessEnvironment(environment);
        process_.start(Probe, {"100", "100"});
        process_.waitForStarted(10000);
    }
    ~RunningProbe() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    RunningProbe(const RunningProbe&) = delete;
    RunningProbe& operator=(const RunningProbe&) = delete;

    int64_t Pid() const { return process_.processId(); }
    bool HasLine() { return process_.canReadLine(); }
    // The next line, without its end; "" when none comes.
    std::string NextLine() {
        WaitFor([&] {
            if (process_.canReadLine()) return true;
            process_.waitForReadyRead(50);
            return process_.canReadLine() || process_.state() == QProcess::NotRunning;
        });
        return process_.readLine().trimmed().toStdString();
    }

  private:
    QProcess process_;
};

// The probe of the scale on a desktop of its own (no panel needed).
class ScaleProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const QString missing = Desktop::MissingPrograms(); !missing.isEmpty()) {
            GTEST_SKIP() << "needs " << missing.toStdString() << " (scripts/test installs them)";
        }
        desktop_ = std::make_unique<Desktop>(false);
        ASSERT_TRUE(desktop_->Failure().isEmpty()) << desktop_->Failure().toStdString();
    }

    // The desktop's resource database, as xrdb would set it; "" removes it.
    void SetResources(const std::string& text) {
        desktop_->X().SetRootText("RESOURCE_MANAGER", text);
    }

    std::unique_ptr<RunningProbe> StartProbe(const std::optional<std::string>& scaleFactor,
                                             const std::optional<std::string>& screenFactors,
                                             const std::optional<std::string>& highDpi) {
        QProcessEnvironment env = desktop_->Environment(QString());
        env.remove("QT_ENABLE_HIGHDPI_SCALING");
        const std::pair<const char*, const std::optional<std::string>&> variables[] = {
            {"QT_SCALE_FACTOR", scaleFactor},
            {"QT_SCREEN_SCALE_FACTORS", screenFactors},
            {"QT_ENABLE_HIGHDPI_SCALING", highDpi},
        };
        for (const auto& [name, value] : variables) {
            if (value) env.insert(name, QString::fromStdString(*value));
        }
        return std::make_unique<RunningProbe>(env);
    }

    // The probe's mapped window.
    xcb_window_t ProbeWindow(RunningProbe& probe) {
        xcb_window_t found = XCB_NONE;
        WaitFor([&] {
            for (xcb_window_t w : desktop_->X().AllWindowsOf(probe.Pid(), true)) {
                if (desktop_->X().Name(w) == "scale probe") found = w;
            }
            return found != XCB_NONE;
        }, std::chrono::seconds(30));  // a loaded machine maps late
        return found;
    }

    std::unique_ptr<Desktop> desktop_;
};

// Also: the variables set aside while Qt starts are back as the user had
// them, for the programs the gauge starts.
TEST_F(ScaleProbeTest, WhatTheDesktopAnnouncesWithQtKeptFromScalingTheWindow) {
    using Env = std::optional<std::string>;
    const Env unset;
    const struct {
        const char* resources;
        Env scaleFactor, screenFactors, highDpi;
        const char* scale;
        const char* env;
    } cases[] = {
        // clang-format off
        {"",                unset, unset, unset, "scale 1 dpr 1",   "env - - -"},
        {"Xft.dpi:\t192\n", unset, unset, unset, "scale 2 dpr 1",   "env - - -"},
        {"",                "2",   unset, unset, "scale 2 dpr 1",   "env 2 - -"},
        {"Xft.dpi:\t144\n", unset, unset, unset, "scale 1.5 dpr 1", "env - - -"},
        {"",                "1.5", unset, unset, "scale 1.5 dpr 1", "env 1.5 - -"},
        {"",                unset, "2",   unset, "scale 2 dpr 1",   "env - 2 -"},
        {"Xcursor.size:\t24\nXft.dpi:\t120\n",
                            "2",   unset, unset, "scale 2.5 dpr 1", "env 2 - -"},
        {"Xft.dpi:\tabc\n", "-2",  "0",   unset, "scale 1 dpr 1",   "env -2 0 -"},
        // Qt's own scaling, asked for by the user, stays off for the gauge.
        {"Xft.dpi:\t192\n", unset, unset, "1",   "scale 2 dpr 1",   "env - - 1"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.resources) + " QT_SCALE_FACTOR=" + c.scaleFactor.value_or("-") +
                     " QT_SCREEN_SCALE_FACTORS=" + c.screenFactors.value_or("-") +
                     " QT_ENABLE_HIGHDPI_SCALING=" + c.highDpi.value_or("-"));
        SetResources(c.resources);
        const auto probe = StartProbe(c.scaleFactor, c.screenFactors, c.highDpi);
        EXPECT_EQ(probe->NextLine(), c.env);
        EXPECT_EQ(probe->NextLine(), c.scale);
        // Qt drew nothing bigger: the window is as large in device pixels as asked.
        const xcb_window_t window = ProbeWindow(*probe);
        ASSERT_NE(window, xcb_window_t(XCB_NONE));
        const XRect g = desktop_->X().Geometry(window);
        EXPECT_EQ(g.width, 150);
        EXPECT_EQ(g.height, 117);
    }
}

TEST_F(ScaleProbeTest, AChangedResourceDatabaseIsToldAndReadAfresh) {
    SetResources("Xft.dpi:\t144\n");
    const auto probe = StartProbe(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(probe->NextLine(), "env - - -");
    ASSERT_EQ(probe->NextLine(), "scale 1.5 dpr 1");
    ASSERT_NE(ProbeWindow(*probe), xcb_window_t(XCB_NONE));
    // As `xrdb -merge` with "Xft.dpi: 192" would, then as `xrdb -remove`.
    SetResources("Xcursor.size:\t24\nXft.dpi:\t192\n");
    EXPECT_EQ(probe->NextLine(), "scale 2 dpr 1");
    SetResources("");
    EXPECT_EQ(probe->NextLine(), "scale 1 dpr 1");
    // Another root property is no change of the scale: no line for it
    // before the next change's.
    desktop_->X().SetRootText("DIALVANE_OTHER", "x");
    QThread::msleep(300);
    SetResources("Xft.dpi:\t240\n");
    EXPECT_EQ(probe->NextLine(), "scale 2.5 dpr 1");
    EXPECT_FALSE(probe->HasLine());
}

// Two screens, the right one at 200 % by QT_SCREEN_SCALE_FACTORS: a window
// moved from one to the other is told, and its scale is that screen's.
TEST_F(ScaleProbeTest, AWindowMovedToAScreenOfAnotherScaleIsTold) {
    if (!desktop_->SplitScreen()) GTEST_SKIP() << "needs xrandr (scripts/test installs it)";
    SetResources("");
    const auto probe = StartProbe(std::nullopt, "right=2", std::nullopt);
    ASSERT_EQ(probe->NextLine(), "env - right=2 -");
    ASSERT_EQ(probe->NextLine(), "scale 1 dpr 1");
    const xcb_window_t window = ProbeWindow(*probe);
    ASSERT_NE(window, xcb_window_t(XCB_NONE));
    const int right = desktop_->X().RootGeometry().width / 2;
    ASSERT_TRUE(desktop_->Xdotool(
        {"windowmove", QString::number(window), QString::number(right + 100), "100"}));
    EXPECT_EQ(probe->NextLine(), "scale 2 dpr 1");
    ASSERT_TRUE(desktop_->Xdotool({"windowmove", QString::number(window), "100", "100"}));
    EXPECT_EQ(probe->NextLine(), "scale 1 dpr 1");
}

}  // namespace
}  // namespace testing
}  // namespace dialvane
