// The popup menu: building by position, marks, captions and their letters,
// ids across rebuilds, and the choices and submenu openings that reach the core.

#include "shell/menu.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <set>

#include "pump.h"
#include "shell/gauge_controller.h"
#include "shell/gauge_state.h"
#include "shell/settings_file.h"
#include "win32/win_platform.h"

namespace dialvane {
namespace {

using testing::PumpUntil;
using testing::RecordingEvents;

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform.SetEvents(&events);
        menu.AddMenuItem("Visibility", false);
        menu.AddSubItem(0, "Show", true, true);
        menu.AddSubItem(0, "Hide", false, true);
        menu.AddMenuItem("Format", false);
        menu.AddSubItem(1, "Small", true, true);
        menu.AddSubItem(1, "Large", false, true);
        menu.AddMenuItem("Always on top", true);
        menu.AddMenuItem("Exit", false);
    }

    UINT State(HMENU m, int position) { return GetMenuState(m, UINT(position), MF_BYPOSITION); }
    UINT Id(HMENU m, int position) { return GetMenuItemID(m, position); }

    WinPlatform platform{GetModuleHandleW(nullptr)};
    WinPopupMenu& menu = platform.Menu();
    RecordingEvents events;
};

TEST_F(MenuTest, ItemsAndSubItemsByPositionWithTheirMarks) {
    HMENU root = menu.Handle();
    ASSERT_EQ(GetMenuItemCount(root), 4);
    EXPECT_EQ(menu.MenuItemCaption(0), "Visibility");
    EXPECT_EQ(menu.MenuItemCaption(3), "Exit");
    EXPECT_EQ(menu.SubItemCaption(1, 1), "Large");
    EXPECT_EQ(menu.SubItemCount(0), 2);
    EXPECT_EQ(menu.SubItemCount(2), 0);
    EXPECT_NE(GetSubMenu(root, 0), nullptr);
    EXPECT_EQ(GetSubMenu(root, 2), nullptr);

    EXPECT_TRUE(menu.MenuItemChecked(2));
    EXPECT_FALSE(menu.MenuItemChecked(3));
    EXPECT_TRUE(State(GetSubMenu(root, 1), 0) & MF_CHECKED);
    EXPECT_FALSE(State(GetSubMenu(root, 1), 1) & MF_CHECKED);

    menu.SetMenuItemChecked(2, false);
    menu.SetMenuItemChecked(3, true);
    EXPECT_FALSE(menu.MenuItemChecked(2));
    EXPECT_TRUE(menu.MenuItemChecked(3));
    EXPECT_TRUE(State(root, 3) & MF_CHECKED);

    menu.SetMenuItemEnabled(2, false);
    EXPECT_TRUE(State(root, 2) & MF_GRAYED);
    menu.SetMenuItemEnabled(2, true);
    EXPECT_FALSE(State(root, 2) & (MF_GRAYED | MF_DISABLED));

    menu.AddSubItem(0, "Greyed", false, false);
    EXPECT_TRUE(State(GetSubMenu(root, 0), 2) & MF_GRAYED);

    // A caption with an accelerator marker reads back as the menu holds it.
    menu.AddMenuItem("&About", false);
    EXPECT_EQ(menu.MenuItemCaption(4), "&About");
    EXPECT_THROW(menu.AddSubItem(9, "x", false, true), std::out_of_range);
}

TEST_F(MenuTest, RebuildingASubmenuGivesFreshIdsThatNameTheNewPositions) {
    HMENU root = menu.Handle();
    HMENU sub = GetSubMenu(root, 1);
    std::set<UINT> ids;
    for (int i = 0; i < 4; ++i) {
        if (!GetSubMenu(root, i)) ids.insert(Id(root, i));
    }
    ids.insert(Id(sub, 0));
    ids.insert(Id(sub, 1));
    ids.insert(Id(GetSubMenu(root, 0), 0));
    ids.insert(Id(GetSubMenu(root, 0), 1));
    EXPECT_EQ(ids.size(), 6u) << "ids are not unique";

    // As the core rebuilds a submenu: delete all but one, add anew, delete the first.
    for (int round = 0; round < 3; ++round) {
        menu.DeleteSubItem(1, 1);
        menu.AddSubItem(1, "Small", false, true);
        menu.AddSubItem(1, "Large", true, true);
        menu.DeleteSubItem(1, 0);
        ASSERT_EQ(menu.SubItemCount(1), 2);
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(ids.insert(Id(sub, k)).second) << "an id came back in round " << round;
            const auto choice = menu.ChoiceOf(Id(sub, k));
            ASSERT_TRUE(choice);
            EXPECT_EQ(choice->Item, 1);
            EXPECT_EQ(choice->SubCaptions, k);
        }
        EXPECT_TRUE(State(sub, 1) & MF_CHECKED);
    }
    const auto exit = menu.ChoiceOf(Id(root, 3));
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->Item, 3);
    EXPECT_EQ(exit->SubCaptions, -1);
    EXPECT_FALSE(menu.ChoiceOf(0xFFFE));
}

TEST_F(MenuTest, CommandsAndSubmenuOpeningsReachTheCore) {
    HMENU root = menu.Handle();
    HWND main = platform.MainHandle();
    SendMessageW(main, WM_COMMAND, Id(root, 3), 0);
    SendMessageW(main, WM_COMMAND, Id(GetSubMenu(root, 1), 1), 0);
    SendMessageW(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(root, 0)), 0);
    // The menu itself opening, and a command that is none of the menu's.
    SendMessageW(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(root), 0);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(Id(root, 3), 1), 0);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"item 3", "sub 1 1", "item 0"}));
}

// Presses and releases a key as the keyboard would.
void Type(WORD key) {
    INPUT input[2] = {};
    for (INPUT& i : input) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// Clicks the middle of item `position` of an open menu; false while that
// menu does not show.
bool ClickItem(HMENU menu, int position) {
    RECT r{};
    if (!menu || !GetMenuItemRect(nullptr, menu, UINT(position), &r) || r.right <= r.left)
        return false;
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT input[2] = {};
    for (INPUT& i : input) i.type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    return true;
}

// Drives the menu open on this thread from a timer, which the menu's own
// loop keeps serving: each tick tries the next step until it succeeds; with
// the steps done, or the time up, it ends the menu.
class MenuScript {
  public:
    using Step = std::function<bool()>;

    // Opens the menu and returns when it has closed; true when every step ran.
    static bool Run(WinPopupMenu& menu, std::vector<Step> steps) {
        MenuScript script{std::move(steps)};
        current_ = &script;
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, &Tick);
        menu.PopupMenuAt({200, 200});
        KillTimer(nullptr, timer);
        current_ = nullptr;
        return script.next_ == script.steps_.size();
    }

  private:
    explicit MenuScript(std::vector<Step> steps) : steps_(std::move(steps)) {}

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuScript& s = *current_;
        ++s.ticks_;
        if (s.next_ < s.steps_.size()) {
            if (s.steps_[s.next_]()) ++s.next_;
        } else if (++s.idle_ > 10) {
            EndMenu();  // a step that chose nothing leaves the menu open
        }
        if (s.ticks_ > 100) EndMenu();
    }

    static inline MenuScript* current_ = nullptr;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int ticks_ = 0;
    int idle_ = 0;
};

TEST_F(MenuTest, TheRealMenuReportsTheSubmenuBeforeItShowsAndTheChoiceAfter) {
    // The core's rebuild on opening: it marks "Hide" here.
    class Rebuilding : public RecordingEvents {
      public:
        explicit Rebuilding(WinPopupMenu& m) : menu(m) {}
        void Add(const std::string& event) override {
            RecordingEvents::Add(event);
            if (event == "item 0") {
                menu.DeleteSubItem(0, 1);
                menu.AddSubItem(0, "Show", false, true);
                menu.AddSubItem(0, "Hide", true, true);
                menu.DeleteSubItem(0, 0);
            }
        }
        WinPopupMenu& menu;
    };
    Rebuilding rebuilding(menu);
    platform.SetEvents(&rebuilding);
    SetForegroundWindow(platform.MainHandle());

    // Into "Visibility", down to its second entry, choose it.
    HMENU root = menu.Handle();
    HMENU visibility = GetSubMenu(root, 0);
    ASSERT_TRUE(MenuScript::Run(
        menu, {[&] { return ClickItem(root, 0); }, [&] { return ClickItem(visibility, 1); }}))
        << "the menu did not show";
    // The choice arrives as a message after the menu has closed.
    EXPECT_TRUE(PumpUntil([&] { return rebuilding.seen.size() >= 2; }));
    EXPECT_EQ(rebuilding.seen, (std::vector<std::string>{"item 0", "sub 0 1"}));
    EXPECT_TRUE(GetMenuState(GetSubMenu(menu.Handle(), 0), 1, MF_BYPOSITION) & MF_CHECKED);

    // Opened and closed without a choice: the opening is all that comes,
    // and the WM_NULL follows the menu.
    rebuilding.seen.clear();
    ASSERT_TRUE(MenuScript::Run(menu, {[&] {
                                    if (!ClickItem(root, 0)) return false;  // only once it shows
                                    Type(VK_ESCAPE);
                                    Type(VK_ESCAPE);
                                    return true;
                                }}));
    MSG msg{};
    EXPECT_TRUE(PeekMessageW(&msg, platform.MainHandle(), WM_NULL, WM_NULL, PM_REMOVE));
    testing::PumpFor(100);
    EXPECT_EQ(rebuilding.seen, std::vector<std::string>{"item 0"});
    platform.SetEvents(nullptr);
}

// The captions of a menu level as the menu holds them, markers and all.
std::vector<std::wstring> Captions(HMENU m) {
    std::vector<std::wstring> captions;
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(m, UINT(i), text, 64, MF_BYPOSITION);
        captions.emplace_back(text);
    }
    return captions;
}

// The gauge's menu on the Windows one: every entry and sub-entry carries the
// "&" before its own letter at its level, as the core chose it, also once a
// submenu has been rebuilt on opening.
TEST(MenuLetters, TheWindowsMenuCarriesTheLettersThatTheCoreChose) {
    WinPlatform platform{GetModuleHandleW(nullptr)};
    const Platform parts = platform.Parts();
    // A settings file of its own, so that no other test meets it.
    const std::string title = "MenuLettersTest";
    SettingsFile file(parts.files);
    GaugeState state(file);
    GaugeController gauge(parts, title, file, state, {});
    ASSERT_TRUE(gauge.Start());

    HMENU root = platform.Menu().Handle();
    EXPECT_EQ(Captions(root),
              (std::vector<std::wstring>{L"&Visibility", L"&Format", L"&Transparency",
                                         L"&Show the Taskmanager", L"St&art with windows",
                                         L"A&lways on top", L"&Default location",
                                         L"S&mooth pointing", L"&Exit", L"A&bout"}));
    const struct {
        int item;
        std::vector<std::wstring> subItems;
    } submenus[] = {
        {0, {L"&Show", L"&Hide"}},
        {1, {L"&Small", L"&Large"}},
        {2, {L"&0 %", L"&20%", L"&40%", L"&60%", L"&80%"}},
    };
    for (const auto& s : submenus) {
        SCOPED_TRACE(s.item);
        EXPECT_EQ(Captions(GetSubMenu(root, s.item)), s.subItems);
        gauge.ItemChosen(s.item);  // rebuilds the submenu
        EXPECT_EQ(Captions(GetSubMenu(root, s.item)), s.subItems) << "after the rebuild";
    }
    gauge.Close();
    if (auto path = SettingsPathFor(parts.files, title)) std::remove(path->c_str());
}

}  // namespace
}  // namespace dialvane
