// The real Dialvane.exe driven as a person would: tray call-backs as the
// shell sends them, entries chosen in the real menu with the mouse, a drag
// with the mouse, and "Exit".

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "program.h"
#include "temp_folder.h"
#include "win32/run_key.h"

namespace dialvane::win32 {
namespace {

using namespace testing;

constexpr UINT kIconTray = 1124;

// A tray call-back as the shell sends it to a version-4 icon: the event and
// the icon id (0) in lParam, the anchor point in wParam.
void PostTray(HWND main, UINT event) {
    PostMessageW(main, kIconTray, MAKEWPARAM(1800, 1060), MAKELPARAM(event, 0));
}
constexpr int kEntries = 10;

class ProgramInteraction : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }

    // Starts the program and waits for the gauge and its first shadows.
    void Start(Program& program) {
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([&] { return program.Gauge() != nullptr && program.Shadow(0); }))
            << "no gauge";
        main = program.Main();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(program.Shadow(0)); }));
    }

    // Opens the menu with a left click on the tray icon, as the shell reports
    // it, with the pointer at `at`; the menu's window.
    HWND OpenMenu(Program& program, POINT at) {
        SetCursorPos(at.x, at.y);
        for (UINT event : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(NIN_SELECT)})
            PostTray(main, event);
        HWND menu = nullptr;
        WaitFor([&] {
            const auto menus = program.OpenMenus();
            menu = menus.empty() ? nullptr : menus.front();
            return menu != nullptr;
        });
        return menu;
    }

    // Closes whatever menu a dropped click left open.
    void CloseMenus(Program& program) {
        for (int i = 0; i < 3 && !program.OpenMenus().empty(); ++i) {
            ClickAt({5, 1070});
            WaitFor([&] { return program.OpenMenus().empty(); }, 2000);
        }
    }

    // Chooses sub-item `sub` of the menu's entry `entry`. Wine now and then
    // drops a click that lands just as a menu shows: the choice is then made
    // again from a closed menu.
    bool Choose(Program& program, int entry, int sub, int subCount) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (ChooseOnce(program, entry, sub, subCount)) return true;
            CloseMenus(program);
        }
        return false;
    }

    bool ChooseOnce(Program& program, int entry, int sub, int subCount) {
        HWND menu = OpenMenu(program, {400, 300});
        if (!menu) return false;
        ClickAt(MenuEntry(menu, entry, kEntries));
        HWND submenu = nullptr;
        if (!WaitFor(
                [&] {
                    const auto menus = program.OpenMenus();
                    submenu = menus.size() >= 2 ? menus.back() : nullptr;
                    return submenu != nullptr;
                },
                5000)) {
            return false;
        }
        ClickAt(MenuEntry(submenu, sub, subCount));
        return WaitFor([&] { return program.OpenMenus().empty(); }, 5000);
    }

    bool ChooseEntry(Program& program, int entry) {
        HWND menu = OpenMenu(program, {400, 300});
        if (!menu) return false;
        ClickAt(MenuEntry(menu, entry, kEntries));
        return WaitFor([&] { return program.OpenMenus().empty(); });
    }

    HWND main = nullptr;
};

TEST_F(ProgramInteraction, TrayCallBacksHideAndShowTheGaugeWithItsShadowsAndOpenTheMenu) {
    Program program;
    Start(program);
    auto shown = [&](int shadows) {
        if (!IsWindowVisible(main)) return false;
        for (int i = 0; i < 7; ++i) {
            if (bool(IsWindowVisible(program.Shadow(i))) != (i < shadows)) return false;
        }
        return true;
    };
    auto hidden = [&] {
        for (int i = 0; i < 7; ++i) {
            if (IsWindowVisible(program.Shadow(i))) return false;
        }
        return !IsWindowVisible(main);
    };
    ASSERT_TRUE(WaitFor(std::bind(shown, 3)));

    // A right click: down, up and the context menu, which alone counts.
    for (UINT event : {UINT(WM_RBUTTONDOWN), UINT(WM_RBUTTONUP), UINT(WM_CONTEXTMENU)})
        PostTray(main, event);
    EXPECT_TRUE(WaitFor(hidden)) << "a right click left the gauge up";
    Sleep(500);
    EXPECT_TRUE(hidden()) << "one right click hid and showed the gauge";
    PostTray(main, WM_LBUTTONDBLCLK);  // does nothing
    // The context-menu key: as a right click.
    PostTray(main, WM_CONTEXTMENU);
    EXPECT_TRUE(WaitFor(std::bind(shown, 3))) << "the context-menu key did not bring it back";
    EXPECT_FALSE(IsWindowVisible(GetWindow(main, GW_OWNER))) << "a task-bar button showed";

    // A left click opens the menu at the pointer.
    HWND menu = OpenMenu(program, {500, 400});
    ASSERT_NE(menu, nullptr) << "no menu";
    const RECT r = RectOf(menu);
    EXPECT_EQ(r.left, 500);
    EXPECT_EQ(r.top, 400);
    ClickAt({5, 1070});  // outside: closes it
    EXPECT_TRUE(WaitFor([&] { return program.OpenMenus().empty(); }));
}

TEST_F(ProgramInteraction, MenuEntriesChangeTheWindowsAndTheSettingsFile) {
    Program program;
    Start(program);

    // "Format" > "Large": the large window after the fade, seven shadows.
    ASSERT_TRUE(Choose(program, 1, 1, 2));
    EXPECT_TRUE(WaitFor([&] {
        const RECT r = RectOf(main);
        return r.right - r.left == 205 && r.bottom - r.top == 160 &&
               IsWindowVisible(program.Shadow(6)) && LayeredOf(main).alpha == 255;
    })) << "no large gauge";
    EXPECT_TRUE(WaitFor([] { return SettingsLines().size() == 6 && SettingsLines()[0] == "1"; }));

    // "Transparency" > "80%": alpha 51 for the gauge, 14 for the first shadow.
    ASSERT_TRUE(Choose(program, 2, 4, 5));
    EXPECT_TRUE(WaitFor([&] {
        return LayeredOf(main).alpha == 51 && LayeredOf(program.Shadow(0)).alpha == 14 &&
               LayeredOf(program.Shadow(6)).alpha == 2;
    })) << "alpha "
        << int(LayeredOf(main).alpha);
    EXPECT_TRUE(WaitFor([] { return SettingsLines().size() == 6 && SettingsLines()[1] == "4"; }));

    // "Always on top": the gauge and its seven shadows, the same windows.
    const HWND before = main;
    ASSERT_TRUE(ChooseEntry(program, 5));
    EXPECT_TRUE(WaitFor([&] {
        for (int i = 0; i < 7; ++i) {
            if (!Topmost(program.Shadow(i))) return false;
        }
        return Topmost(main);
    }));
    EXPECT_EQ(program.Main(), before);
    EXPECT_TRUE(WaitFor([] { return SettingsLines().size() == 6 && SettingsLines()[2] == "1"; }));
    EXPECT_EQ(ReadBinary(SettingsFile()), "1\r\n4\r\n1\r\n0\r\n0\r\nTRUE\r\n");

    // "About": the box with the version in its caption and the exclamation icon.
    // Wine now and then drops a click that lands just as the menu shows: a
    // menu still open after it is closed and the entry chosen again.
    HWND box = nullptr;
    for (int attempt = 0; attempt < 3 && !box; ++attempt) {
        if (program.OpenMenus().empty()) {
            ASSERT_NE(OpenMenu(program, {400, 300}), nullptr);
        }
        ClickAt(MenuEntry(program.OpenMenus().front(), 9, kEntries));
        WaitFor(
            [&] {
                return (box = program.MessageBoxWindow(
                            L"Dialvane desktop gauge of processor and memory load v2.0.0.0")) !=
                       nullptr;
            },
            5000);
    }
    EXPECT_NE(box, nullptr);
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A point of the dial that takes the mouse: see-through black does not.
bool DialPoint(HWND main, POINT& found) {
    const RECT r = RectOf(main);
    for (int y = r.top + 20; y < r.bottom - 20; y += 4) {
        for (int x = r.left + 20; x < r.right - 20; x += 4) {
            if (WindowFromPoint({x, y}) == main) {
                found = {x, y};
                return true;
            }
        }
    }
    return false;
}

TEST_F(ProgramInteraction, DraggingWithTheMouseMovesTheGaugeAndItsShadowsAndStoresTheLocation) {
    ASSERT_TRUE(fs::create_directory(DataFolder()));
    WriteBinary(SettingsFile(), "0\r\n0\r\n0\r\n600\r\n400\r\nTRUE\r\n");
    Program program;
    Start(program);
    ASSERT_TRUE(WaitFor([&] { return RectOf(main).left == 600 && RectOf(main).top == 400; }));

    POINT grip{};
    ASSERT_TRUE(DialPoint(main, grip)) << "no point of the dial takes the mouse";
    // The press takes the pointer's place when it is handled: the drag puts
    // the gauge on top then. A press that wine lost is made again.
    bool pressed = false;
    for (int attempt = 0; attempt < 3 && !pressed; ++attempt) {
        MoveMouse(grip);
        Sleep(200);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        pressed = WaitFor([&] { return Topmost(main); }, 3000);
        if (!pressed) MouseButton(MOUSEEVENTF_LEFTUP);
    }
    ASSERT_TRUE(pressed) << "the press did not start a drag";
    // The gauge follows the pointer on its animation timer.
    for (int k = 1; k <= 20; ++k) {
        MoveMouse({grip.x + 10 * k, grip.y + 6 * k});
        Sleep(30);
    }
    // Another process can read the pointer a move or two behind under wine:
    // the pointer goes on arriving at its end for a while; where the gauge
    // then stands is what the release must store.
    const POINT last{grip.x + 200, grip.y + 120};
    WaitFor(
        [&] {
            MoveMouse({last.x - 1, last.y - 1});
            Sleep(20);
            MoveMouse(last);
            Sleep(40);
            return RectOf(main).left == 800 && RectOf(main).top == 520;
        },
        5000);
    const RECT dropped = RectOf(main);
    EXPECT_GE(dropped.left, 750);
    EXPECT_LE(dropped.left, 800);
    EXPECT_GE(dropped.top, 490);
    EXPECT_LE(dropped.top, 520);
    // The release may come anywhere: the mouse is captured.
    MouseButton(MOUSEEVENTF_LEFTUP);

    EXPECT_TRUE(WaitFor([&] {
        const auto lines = SettingsLines();
        return lines.size() == 6 && lines[3] == std::to_string(dropped.left) &&
               lines[4] == std::to_string(dropped.top);
    })) << ReadBinary(SettingsFile());
    EXPECT_EQ(RectOf(main).left, dropped.left) << "moved after the release";
    EXPECT_EQ(RectOf(main).top, dropped.top) << "moved after the release";
    for (int i = 0; i < 3; ++i) {
        const RECT s = RectOf(program.Shadow(i));
        EXPECT_EQ(s.left, dropped.left - 5) << i;
        EXPECT_EQ(s.top, dropped.top - 5) << i;
    }
    EXPECT_FALSE(Topmost(main)) << "still on top after the drag";
}

// True while the shell holds the icon of this window (only an icon that is
// there can be modified).
bool TrayIconOf(HWND window) {
    NOTIFYICONDATAW probe{};
    probe.cbSize = sizeof(probe);
    probe.hWnd = window;
    probe.uID = 0;
    probe.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &probe);
}

TEST_F(ProgramInteraction, ExitEndsTheProgramAndTakesTheTrayIconAlong) {
    Program program;
    Start(program);
    if (!TrayIconOf(main)) GTEST_SKIP() << "this shell keeps no tray icons";
    ASSERT_TRUE(ChooseEntry(program, 8));
    ASSERT_TRUE(program.Ended(15000)) << "still running after Exit";
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_FALSE(TrayIconOf(main)) << "the tray icon stayed";
}

// The Run value is named after the program's own title, so a renamed copy
// registers under its new name and the original's value stays untouched.
TEST_F(ProgramInteraction, StartWithWindowsRunsBootlaceAndOpensTheMenuAgain) {
    const std::wstring key = RunKeyPath();
    for (const std::wstring title : {L"Dialvane", L"Gauge"}) {
        SCOPED_TRACE(Narrow(title));
        TempFolder folder;
        fs::path exe = Program::TestsFolder() / L"Dialvane.exe";
        if (title != L"Dialvane") {
            fs::copy_file(exe, folder.Path() / (title + L".exe"));
            fs::copy_file(Program::TestsFolder() / L"Bootlace.exe",
                          folder.Path() / L"Bootlace.exe");
            exe = folder.Path() / (title + L".exe");
        }
        DeleteRunValue(key, L"Dialvane");
        DeleteRunValue(key, title);
        Program program(exe);
        Start(program);
        HWND menu = OpenMenu(program, {400, 300});
        ASSERT_NE(menu, nullptr);
        ClickAt(MenuEntry(menu, 4, kEntries));
        // The menu closes, and opens again where it was once Bootlace has
        // ended: the value it writes is there by then.
        bool closed = false;
        const DWORD start = GetTickCount();
        bool reopened = false;
        while (!reopened && GetTickCount() - start < 30000) {
            const auto menus = program.OpenMenus();
            closed = closed || menus.empty() || menus.front() != menu;
            reopened = closed && !menus.empty() && RectOf(menus.front()).left == 400 &&
                       RectOf(menus.front()).top == 300;
            if (!reopened) Sleep(5);
        }
        const auto written = ReadRunValue(key, title);
        HWND box = program.MessageBoxWindow(title.c_str());
        if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(reopened) << "the menu did not open again; a message box "
                              << (box ? "showed" : "did not show");
        ASSERT_TRUE(written.has_value()) << "no value when the menu opened again";
        EXPECT_EQ(written, L"\"" + exe.wstring() + L"\"");
        if (title != L"Dialvane") {
            EXPECT_FALSE(ReadRunValue(key, L"Dialvane").has_value());
        }
        ClickAt({5, 1070});
        DeleteRunValue(key, title);
    }
}

}  // namespace
}  // namespace dialvane::win32
