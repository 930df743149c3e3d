// The real Dialvane.exe started again while it runs: the later start shows
// the running gauge and ends, and the running copy stays the only gauge.

#include "win32/running_copy.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "program.h"
#include "shell/settings_file.h"
#include "temp_folder.h"
#include "win32/win_files.h"

namespace dialvane {
namespace {

using namespace testing;

constexpr UINT kIconTray = 1124;

class RunningCopyTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }

    // Waits for the program's gauge and its first shadow; the gauge.
    static HWND StartGauge(Program& program) {
        EXPECT_TRUE(program.Started());
        HWND gauge = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            gauge = program.Gauge();
            return gauge && program.Shadow(0) && IsWindowVisible(program.Shadow(0));
        })) << "no gauge";
        return gauge;
    }
    // Waits for a later start to end with `code`; true when it made none of
    // the program's windows meanwhile.
    static bool EndsWithoutAWindow(Program& later, DWORD code = 0) {
        bool made = false;
        EXPECT_TRUE(WaitFor(
            [&] {
                made = made || !OwnWindows(later).empty();
                return later.Ended(0);
            },
            20000))
            << "the later start kept running";
        EXPECT_EQ(later.ExitCode(), code);
        return !made;
    }
    // The process's windows of the program's own classes (the system may
    // give any process helper windows of its own).
    static std::vector<HWND> OwnWindows(const Program& program) {
        std::vector<HWND> own;
        for (HWND h : program.Windows()) {
            wchar_t name[64] = {};
            GetClassNameW(h, name, 64);
            const std::wstring c = name;
            if (c.rfind(L"Dialvane", 0) == 0 || c == L"TCPUlist") own.push_back(h);
        }
        return own;
    }
    // The main windows of every gauge on the desktop.
    static int Gauges() {
        int count = 0;
        for (HWND h = FindWindowExW(nullptr, nullptr, L"DialvaneLayeredWindow", L"Form1"); h;
             h = FindWindowExW(nullptr, h, L"DialvaneLayeredWindow", L"Form1")) {
            ++count;
        }
        return count;
    }
};

TEST_F(RunningCopyTest, ASecondStartShowsTheHiddenGaugeAndEnds) {
    Program first;
    HWND main = StartGauge(first);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitFor([] { return fs::exists(SettingsPath()); }));
    const auto written = fs::last_write_time(SettingsPath());
    const std::vector<HWND> windows = OwnWindows(first);

    auto shown = [&] { return IsWindowVisible(main) && IsWindowVisible(first.Shadow(0)); };
    auto hidden = [&] { return !IsWindowVisible(main) && !IsWindowVisible(first.Shadow(0)); };
    PostMessageW(main, kIconTray, MAKEWPARAM(1800, 1060), MAKELPARAM(WM_CONTEXTMENU, 0));
    ASSERT_TRUE(WaitFor(hidden));

    Program second;
    EXPECT_TRUE(EndsWithoutAWindow(second)) << "the second start made a window";
    EXPECT_TRUE(WaitFor(shown)) << "the hidden gauge was not shown";
    EXPECT_EQ(Gauges(), 1);
    EXPECT_EQ(OwnWindows(first), windows);
    EXPECT_EQ(fs::last_write_time(SettingsPath()), written) << "the settings file was written";

    // Started while shown: it stays shown, and the tray icon hides it again.
    Program third;
    EXPECT_TRUE(EndsWithoutAWindow(third));
    EXPECT_TRUE(shown());
    PostMessageW(main, kIconTray, MAKEWPARAM(1800, 1060), MAKELPARAM(WM_CONTEXTMENU, 0));
    EXPECT_TRUE(WaitFor(hidden));
    EXPECT_FALSE(first.Ended(0));
}

TEST_F(RunningCopyTest, TwoStartsAtOnceGiveOneGauge) {
    // Both race for the mutex before either has a window: the loser waits
    // for the winner to come up.
    Program a;
    Program b;
    ASSERT_TRUE(WaitFor([&] { return a.Ended(0) || b.Ended(0); }, 20000)) << "both kept running";
    Program& loser = a.Ended(0) ? a : b;
    Program& winner = a.Ended(0) ? b : a;
    EXPECT_EQ(loser.ExitCode(), 0u);
    EXPECT_NE(StartGauge(winner), nullptr);
    EXPECT_EQ(Gauges(), 1);
}

TEST_F(RunningCopyTest, AKilledCopyLeavesTheNextStartFree) {
    {
        Program first;
        ASSERT_NE(StartGauge(first), nullptr);
    }  // ended with TerminateProcess: the mutex is left, not let go
    Program next;
    ASSERT_NE(StartGauge(next), nullptr) << "blocked by the killed copy";
    Program later;
    EXPECT_TRUE(EndsWithoutAWindow(later));
    EXPECT_FALSE(next.Ended(0));
}

TEST_F(RunningCopyTest, ARenamedCopyIsAnotherGaugeButAnotherCaseIsNot) {
    TempFolder folder;
    fs::create_directory(folder.Path() / L"lower");
    const fs::path program = Program::TestsFolder() / L"Dialvane.exe";
    fs::copy_file(program, folder.Path() / L"Gauge.exe");
    fs::copy_file(program, folder.Path() / L"lower" / L"dialvane.exe");

    Program first;
    ASSERT_NE(StartGauge(first), nullptr);
    // Its own title, its own settings file: its own gauge.
    Program renamed(folder.Path() / L"Gauge.exe");
    EXPECT_NE(StartGauge(renamed), nullptr);
    EXPECT_TRUE(WaitFor([] { return fs::exists(DataFolder() / L"Gauge.ini"); }));
    EXPECT_EQ(Gauges(), 2);
    // "dialvane.ini" is the same file as "Dialvane.ini" here.
    Program lower(folder.Path() / L"lower" / L"dialvane.exe");
    EXPECT_TRUE(EndsWithoutAWindow(lower));
    EXPECT_EQ(Gauges(), 2);
}

TEST_F(RunningCopyTest, ACopyThatHoldsTheMutexButNeverAnswersIsNoSuccess) {
    // This test holds the mutex of the program's settings file and has no
    // gauge window to answer with.
    WinFiles files;
    RunningCopy holder(SettingsPathFor(files, "Dialvane"));
    ASSERT_NE(holder.Message(), 0u);
    ASSERT_EQ(holder.Claim(), RunningCopy::Outcome::Run);

    Program later;
    EXPECT_TRUE(EndsWithoutAWindow(later, 1));
    EXPECT_FALSE(fs::exists(SettingsPath()));
}

}  // namespace
}  // namespace dialvane
