// The real Dialvane.exe driven as a person would: tray call-backs as the
// shell sends them, entries chosen in the real menu with the mouse and by
// their letters, drags with the mouse, the gauge on the screen with its
// shadows, and "Exit".

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "program.h"
#include "temp_folder.h"
#include "win32/run_key.h"

namespace dialvane {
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
    // it, with the pointer at `at`; the menu's window, or nullptr when none
    // showed within `timeoutMs`.
    HWND OpenMenu(Program& program, POINT at, DWORD timeoutMs = 30000) {
        SetCursorPos(at.x, at.y);
        for (UINT event : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(NIN_SELECT)})
            PostTray(main, event);
        HWND menu = nullptr;
        WaitFor(
            [&] {
                const auto menus = program.OpenMenus();
                menu = menus.empty() ? nullptr : menus.front();
                return menu != nullptr;
            },
            timeoutMs);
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

    // Opens the menu and types `keys` into it, one letter or digit each:
    // every key but the last opens one more menu level, the last chooses and
    // closes the menu. Wine now and then closes a menu as it shows, right
    // after a choice: the click on the tray icon is then made again. A key
    // that wine dropped leaves the menu as it was and is typed again; one
    // that arrived is never typed twice, so that no toggle is undone.
    bool ChooseByKeys(Program& program, const std::string& keys) {
        bool opened = false;
        for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
            opened = OpenMenu(program, {400, 300}, 5000) != nullptr;
        }
        if (!opened) return false;
        // Keys go to the deepest open level: only the menu itself is open.
        if (!WaitFor([&] { return program.OpenMenus().size() == 1; }, 5000)) return false;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool last = i + 1 == keys.size();
            const auto arrived = [&] {
                const std::size_t open = program.OpenMenus().size();
                return last ? open == 0 : open == i + 2;
            };
            bool done = false;
            for (int attempt = 0; attempt < 3 && !done; ++attempt) {
                if (program.OpenMenus().size() != i + 1) return false;
                TypeKey(keys[i]);
                done = WaitFor(arrived, 5000);
            }
            if (!done) return false;
        }
        return true;
    }

    // Presses and releases the key of a letter or digit on the keyboard.
    static void TypeKey(char c) {
        const auto vk = WORD(std::toupper(static_cast<unsigned char>(c)));
        INPUT input[2] = {};
        for (INPUT& i : input) {
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        }
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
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
    EXPECT_EQ(ReadBinary(SettingsPath()), "1\r\n4\r\n1\r\n0\r\n0\r\nTRUE\r\n");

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

// Every entry and submenu is reached by its letter alone, as a keyboard user
// reaches them: the choice changes the settings file as a click does.
TEST_F(ProgramInteraction, EntriesAndSubmenusAreChosenByTheirLetters) {
    Program program;
    Start(program);
    ASSERT_TRUE(WaitFor([] { return SettingsLines().size() == 6; })) << "no settings file";
    const struct {
        const char* keys;
        std::size_t line;  // the settings file's line that the choice sets
        const char* value;
    } cases[] = {
        {"l", 2, "1"},      // A&lways on top
        {"m", 5, "FALSE"},  // S&mooth pointing
        {"t8", 1, "4"},     // &Transparency > &80%
        {"fl", 0, "1"},     // &Format > &Large
        {"t0", 1, "0"},     // &Transparency > &0 %
        {"fs", 0, "0"},     // &Format > &Small
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(ChooseByKeys(program, c.keys))
            << program.OpenMenus().size() << " menu level(s) open";
        EXPECT_TRUE(WaitFor([&] {
            const auto lines = SettingsLines();
            return lines.size() == 6 && lines[c.line] == c.value;
        })) << ReadBinary(SettingsPath());
    }
}

// The process's message boxes on the screen.
int OpenBoxes(const Program& program) {
    int boxes = 0;
    for (HWND h : program.Windows()) {
        wchar_t name[16] = {};
        GetClassNameW(h, name, 16);
        if (std::wstring(name) == L"#32770" && IsWindowVisible(h)) ++boxes;
    }
    return boxes;
}

// A settings file that refuses every save, and "Always on top" chosen again
// and again, also while the refusal is shown (a box's own message loop runs
// the gauge's): one box stays open, the gauge takes every choice and goes on
// answering, and no box waits behind the one that is closed.
TEST_F(ProgramInteraction, ASettingsFileThatRefusesEverySaveKeepsOneBoxOpen) {
    ASSERT_TRUE(fs::create_directory(DataFolder()));
    const std::string stored = "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n";
    WriteBinary(SettingsPath(), stored);
    ASSERT_TRUE(SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY));
    Program program;
    Start(program);

    constexpr int Choices = 20;
    int most = 0;
    for (int i = 1; i <= Choices; ++i) {
        SCOPED_TRACE("choice " + std::to_string(i));
        ASSERT_TRUE(ChooseByKeys(program, "l"))
            << program.OpenMenus().size() << " menu level(s) open";
        const bool onTop = i % 2 == 1;
        EXPECT_TRUE(WaitFor([&] { return Topmost(main) == onTop; }, 5000));
        EXPECT_TRUE(WaitFor([&] { return OpenBoxes(program) > 0; }, 5000))
            << "the refusal is not shown";
        most = std::max(most, OpenBoxes(program));
    }
    EXPECT_EQ(most, 1);
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer))
        << "the gauge does not answer";

    HWND box = program.MessageBoxWindow(L"Dialvane");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Program::MessageText(box),
              L"Cannot write \"" + SettingsPath().wstring() + L"\": the file is read-only.");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return OpenBoxes(program) == 0; }, 5000));
    Sleep(1000);
    EXPECT_EQ(OpenBoxes(program), 0) << "a box waited behind the closed one";
    EXPECT_FALSE(program.Ended(0));
    EXPECT_EQ(ReadBinary(SettingsPath()), stored);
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

// Where the gauge stands, and the pointer at the press.
struct Grip {
    POINT window;
    POINT pointer;
};

class ProgramDrag : public ProgramInteraction {
  protected:
    // Starts the small gauge at (600, 400).
    void StartAt600x400(Program& program) {
        ASSERT_TRUE(fs::create_directory(DataFolder()));
        WriteBinary(SettingsPath(), "0\r\n0\r\n0\r\n600\r\n400\r\nFALSE\r\n");
        Start(program);
        ASSERT_TRUE(WaitFor([&] { return RectOf(main).left == 600 && RectOf(main).top == 400; }));
    }

    // Presses the left button on the dial and moves the pointer on by `first`
    // at once, before the program can have handled the press. A press that
    // wine lost is made again.
    bool Press(POINT first, Grip& grip) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const RECT r = RectOf(main);
            grip.window = {r.left, r.top};
            if (!DialPoint(main, grip.pointer)) return false;
            MoveMouse(grip.pointer);
            Sleep(200);
            MouseButton(MOUSEEVENTF_LEFTDOWN);
            MoveMouse({grip.pointer.x + first.x, grip.pointer.y + first.y});
            // The drag puts the gauge on top.
            if (WaitFor([&] { return Topmost(main); }, 3000)) return true;
            MouseButton(MOUSEEVENTF_LEFTUP);
        }
        return false;
    }

    // Where the gauge belongs with the pointer at `p`: the press point under it.
    static POINT Under(const Grip& grip, POINT p) {
        return {grip.window.x + p.x - grip.pointer.x, grip.window.y + p.y - grip.pointer.y};
    }

    // The gauge and its shadows at `at`.
    bool GaugeAt(Program& program, POINT at) {
        const RECT r = RectOf(main);
        if (r.left != at.x || r.top != at.y) return false;
        for (int i = 0; i < 3; ++i) {
            const RECT s = RectOf(program.Shadow(i));
            if (s.left != at.x - 5 || s.top != at.y - 5) return false;
        }
        return true;
    }

    // Waits for the gauge to follow the pointer to `p`. Under wine another
    // process can read the pointer a move behind: the pointer keeps
    // arriving at `p` meanwhile.
    bool Follows(Program& program, const Grip& grip, POINT p) {
        return WaitFor(
            [&] {
                MoveMouse({p.x - 1, p.y - 1});
                Sleep(20);
                MoveMouse(p);
                Sleep(40);
                return GaugeAt(program, Under(grip, p));
            },
            5000);
    }

    bool Stored(POINT at) {
        return WaitFor([&] {
            const auto lines = SettingsLines();
            return lines.size() == 6 && lines[3] == std::to_string(at.x) &&
                   lines[4] == std::to_string(at.y);
        });
    }
};

// The hand runs ahead of the program: the first move comes with the press and
// the release right after the last move. The press point stays under the
// pointer all the way, and the gauge is stored where it was let go.
TEST_F(ProgramDrag, KeepsThePressPointUnderThePointerAndStoresWhereItWasLetGo) {
    Program program;
    StartAt600x400(program);
    Grip grip{};
    ASSERT_TRUE(Press({5, 0}, grip)) << "the press did not start a drag";
    POINT p{grip.pointer.x + 5, grip.pointer.y};
    EXPECT_TRUE(Follows(program, grip, p)) << "the first 5 px were lost";
    for (POINT by : {POINT{20, 10}, POINT{100, 50}}) {
        p = {p.x + by.x, p.y + by.y};
        EXPECT_TRUE(Follows(program, grip, p)) << by.x << "," << by.y;
    }
    p = {p.x - 60, p.y + 30};
    MoveMouse(p);
    // The release may come anywhere: the mouse is captured.
    MouseButton(MOUSEEVENTF_LEFTUP);
    const POINT dropped = Under(grip, p);
    EXPECT_TRUE(WaitFor([&] { return GaugeAt(program, dropped); }))
        << "not dropped where it was let go: " << RectOf(main).left << "," << RectOf(main).top;
    EXPECT_TRUE(Stored(dropped)) << ReadBinary(SettingsPath());
    EXPECT_FALSE(Topmost(main)) << "still on top after the drag";

    // Let go, it follows no more.
    MoveMouse({p.x + 50, p.y + 50});
    Sleep(300);
    EXPECT_TRUE(GaugeAt(program, dropped));
}

// Another window takes the mouse in the middle of a drag (the system sends
// WM_CANCELMODE to a window whose capture it ends): the drag ends there as a
// release would, and the gauge never follows the pointer again.
TEST_F(ProgramDrag, LosingTheMouseEndsTheDragAndStoresWhereTheGaugeStands) {
    Program program;
    StartAt600x400(program);
    Grip grip{};
    ASSERT_TRUE(Press({0, 0}, grip)) << "the press did not start a drag";
    const POINT p{grip.pointer.x + 40, grip.pointer.y + 30};
    ASSERT_TRUE(Follows(program, grip, p));
    SendMessageW(main, WM_CANCELMODE, 0, 0);
    const POINT stands = Under(grip, p);
    EXPECT_TRUE(Stored(stands)) << ReadBinary(SettingsPath());
    EXPECT_TRUE(WaitFor([&] { return !Topmost(main); })) << "still on top after the drag";
    for (int k = 1; k <= 5; ++k) {
        MoveMouse({p.x + 30 * k, p.y + 20 * k});
        Sleep(60);
    }
    EXPECT_TRUE(GaugeAt(program, stands)) << "it followed the pointer after the drag ended";
    MouseButton(MOUSEEVENTF_LEFTUP);
    Sleep(200);
    EXPECT_TRUE(GaugeAt(program, stands));
}

// Moves a window without touching its place in the z-order.
void MoveOnly(HWND window, POINT to) {
    SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// How many of the dial's own pixels on the screen change when its shadows
// are taken away: none when every shadow stands below the gauge. The needles
// may move between two pictures, and wine maps a window that it has newly
// given to a window manager a while after it said so: the least of the tries
// of some seconds counts.
int DialPixelsCoveredByShadows(Program& program, HWND main, int shadows, int& dialPixels,
                               int& shadowPixels) {
    int least = INT_MAX;
    for (int attempt = 0; attempt < 12 && least > 0; ++attempt) {
        const RECT r = RectOf(main);
        const std::vector<uint32_t> with = ScreenPixels(r);
        // Moved off the screen and back rather than hidden and shown: showing
        // a window may restack it.
        for (int i = 0; i < shadows; ++i) MoveOnly(program.Shadow(i), {-3000, -3000});
        Sleep(300);
        const std::vector<uint32_t> without = ScreenPixels(r);
        for (int i = 0; i < shadows; ++i) MoveOnly(program.Shadow(i), {r.left - 5, r.top - 5});
        Sleep(300);
        // The margin's corner is see-through: it shows what lies behind the gauge.
        const uint32_t behind = without.back();
        int covered = 0;
        dialPixels = shadowPixels = 0;
        for (std::size_t k = 0; k < with.size(); ++k) {
            if (without[k] != behind) {
                ++dialPixels;
                if (with[k] != without[k]) ++covered;
            } else if (with[k] != behind) {
                ++shadowPixels;
            }
        }
        least = std::min(least, covered);
    }
    return least;
}

TEST_F(ProgramDrag, TheShadowsNeverCoverTheGaugeOnTheScreen) {
    Program program;
    StartAt600x400(program);
    // The shadows are seen, and none covers a pixel of the dial.
    const auto expectUncovered = [&](const char* after, int shadows) {
        SCOPED_TRACE(after);
        int dial = 0, shadow = 0;
        const int covered = DialPixelsCoveredByShadows(program, main, shadows, dial, shadow);
        EXPECT_GT(dial, 5000) << "the dial did not show";
        EXPECT_GT(shadow, 500) << "the shadows did not show";
        EXPECT_EQ(covered, 0) << "of " << dial << " pixels of the dial";
    };
    expectUncovered("start", 3);

    // A drag lifts the gauge and its shadows into the topmost band and back.
    Grip grip{};
    ASSERT_TRUE(Press({0, 0}, grip));
    const POINT p{grip.pointer.x + 40, grip.pointer.y + 30};
    ASSERT_TRUE(Follows(program, grip, p));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return !Topmost(main); }));
    expectUncovered("back from the top after the drag", 3);

    ASSERT_TRUE(ChooseEntry(program, 5));  // Always on top
    ASSERT_TRUE(WaitFor([&] { return Topmost(main); }));
    expectUncovered("always on top", 3);

    ASSERT_TRUE(Choose(program, 1, 1, 2));  // Format > Large
    ASSERT_TRUE(WaitFor([&] {
        return RectOf(main).right - RectOf(main).left == 205 &&
               IsWindowVisible(program.Shadow(6)) && LayeredOf(main).alpha == 255;
    }));
    expectUncovered("large", 7);

    // Hidden and shown again through the tray icon. Showing brings the gauge
    // to the foreground, after which wine hands it to the window manager but
    // never its shadows, and the manager may stack it below them (see the
    // README's "Under wine"): only the showing itself is checked here.
    PostTray(main, WM_CONTEXTMENU);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    PostTray(main, WM_CONTEXTMENU);
    ASSERT_TRUE(
        WaitFor([&] { return IsWindowVisible(main) && IsWindowVisible(program.Shadow(6)); }));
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
        const POINT entry = MenuEntry(menu, 4, kEntries);
        ClickAt(entry);
        // The menu closes, and opens again where it was once Bootlace has
        // ended: the value it writes is there by then. Wine now and then
        // drops a click: a menu still open as it was is clicked again.
        bool closed = false;
        const DWORD start = GetTickCount();
        DWORD clicked = start;
        bool reopened = false;
        while (!reopened && GetTickCount() - start < 30000) {
            const auto menus = program.OpenMenus();
            closed = closed || menus.empty() || menus.front() != menu;
            if (!closed && GetTickCount() - clicked > 3000) {
                ClickAt(entry);
                clicked = GetTickCount();
            }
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
        // A click away closes the menu that opened again, as any other (wine
        // may drop one click: a few are made).
        CloseMenus(program);
        EXPECT_TRUE(program.OpenMenus().empty()) << "the menu opened again stays open";
        DeleteRunValue(key, title);
    }
}

}  // namespace
}  // namespace dialvane
