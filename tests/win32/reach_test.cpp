// The real Dialvane.exe started from a stored location off every screen, and
// told that the screens changed: the gauge comes where it can be reached.

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <climits>

#include "program.h"

namespace dialvane {
namespace {

using namespace testing;

constexpr UINT kIconTray = 1124;
constexpr int kEntries = 10;
constexpr int kDefaultLocation = 6;

std::string File(long x, long y) {
    return "0\r\n0\r\n0\r\n" + std::to_string(x) + "\r\n" + std::to_string(y) + "\r\nTRUE\r\n";
}

RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

class Reach : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }

    // Writes the settings file that the next Program starts with.
    static void Prepare(const std::string& settings) {
        RemoveDataFolder();
        ASSERT_TRUE(fs::create_directory(DataFolder()));
        WriteBinary(SettingsPath(), settings);
    }

    static void WaitForGauge(Program& program) {
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([&] { return program.Gauge() != nullptr && program.Shadow(0); }))
            << "no gauge";
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(program.Shadow(0)); }));
    }

    static bool At(Program& program, LONG left, LONG top) {
        const RECT r = RectOf(program.Main());
        const RECT s = RectOf(program.Shadow(0));
        return r.left == left && r.top == top && s.left == left - 5 && s.top == top - 5;
    }

    static bool Stored(long x, long y) {
        const auto lines = SettingsLines();
        return lines.size() >= 5 && lines[3] == std::to_string(x) && lines[4] == std::to_string(y);
    }

    // Chooses "Default location" from the menu that a left press on the tray
    // icon opens. Wine now and then drops a click that lands just as a menu
    // shows; a disabled entry leaves the menu open as well.
    bool ChooseDefaultLocation(Program& program) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            SetCursorPos(400, 300);
            PostMessageW(program.Main(), kIconTray, MAKEWPARAM(1800, 1060),
                         MAKELPARAM(NIN_SELECT, 0));
            HWND menu = nullptr;
            WaitFor([&] {
                const auto menus = program.OpenMenus();
                menu = menus.empty() ? nullptr : menus.front();
                return menu != nullptr;
            });
            if (!menu) continue;
            ClickAt(MenuEntry(menu, kDefaultLocation, kEntries));
            if (WaitFor([&] { return program.OpenMenus().empty(); }, 3000)) return true;
            for (int i = 0; i < 3 && !program.OpenMenus().empty(); ++i) {
                ClickAt({5, 1070});
                WaitFor([&] { return program.OpenMenus().empty(); }, 2000);
            }
        }
        return false;
    }
};

TEST_F(Reach, AStoredLocationOffEveryScreenComesIntoTheWorkAreaAndIsKept) {
    const RECT work = WorkArea();
    struct Case {
        long x, y;
        LONG left, top;  // where the 150 x 117 window comes up
    } cases[] = {
        {5000, 5000, work.right - 150, work.bottom - 117},
        {LONG_MIN, LONG_MAX, work.left, work.bottom - 117},
        {LONG_MAX, LONG_MIN, work.right - 150, work.top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        ASSERT_NO_FATAL_FAILURE(Prepare(File(c.x, c.y)));
        Program program;
        ASSERT_NO_FATAL_FAILURE(WaitForGauge(program));
        EXPECT_TRUE(WaitFor([&] { return At(program, c.left, c.top); }, 5000))
            << RectOf(program.Main()).left << "," << RectOf(program.Main()).top;
        // The place shown is the one kept.
        EXPECT_TRUE(WaitFor([&] { return Stored(c.left, c.top); }, 5000));

        // "Default location" is offered: the gauge glides to the top right.
        ASSERT_TRUE(ChooseDefaultLocation(program)) << "the entry could not be chosen";
        EXPECT_TRUE(WaitFor([&] { return Stored(0, 0); }, 5000));
        EXPECT_EQ(RectOf(program.Main()).top, work.top + 20);
    }
}

TEST_F(Reach, ScreenChangesPlaceTheGaugeAnewFromItsStoredLocation) {
    ASSERT_NO_FATAL_FAILURE(Prepare(File(400, 300)));
    Program program;
    ASSERT_NO_FATAL_FAILURE(WaitForGauge(program));
    ASSERT_TRUE(WaitFor([&] { return At(program, 400, 300); }, 5000));
    const HWND main = program.Main();
    const auto moveAway = [&] {
        SetWindowPos(main, nullptr, 5000, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        DWORD_PTR result = 0;
        // Returns once the gauge has handled it.
        return SendMessageTimeoutW(main, message, wParam, lParam, SMTO_NORMAL, 10000, &result) != 0;
    };

    // Another setting: nothing moves.
    moveAway();
    ASSERT_TRUE(send(WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0));
    EXPECT_EQ(RectOf(main).left, 5000);

    // The work area changed (a task bar came, went or moved).
    ASSERT_TRUE(send(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0));
    EXPECT_TRUE(At(program, 400, 300));

    // The display changed (resolution, a monitor came or went).
    moveAway();
    ASSERT_TRUE(send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080)));
    EXPECT_TRUE(At(program, 400, 300));
    EXPECT_EQ(ReadBinary(SettingsPath()), File(400, 300)) << "rewritten without a change";
}

}  // namespace
}  // namespace dialvane
