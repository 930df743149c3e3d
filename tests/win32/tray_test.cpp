// The tray icon: the record given to the shell, the version-4 call-backs, the
// retry while the shell does not take the icon, and its return when the
// shell's notification area is re-created.

#include <gtest/gtest.h>
#include <windows.h>

#include "pump.h"
#include "win32/win_platform.h"

namespace dialvane {
namespace {

using testing::PumpFor;
using testing::PumpUntil;
using testing::RecordingEvents;

// True while the shell holds an icon for this record: only an icon that is
// there can be modified.
bool IconPresent(const NOTIFYICONDATAW& record) {
    NOTIFYICONDATAW probe = record;
    probe.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &probe);
}

TEST(WinTrayIcon, RecordHoldsTheMainWindowCallBackSmallIconTipAndVersion4) {
    WinPlatform platform(GetModuleHandleW(nullptr));
    WinTrayIcon& tray = platform.Tray();
    tray.AddTrayIcon("Dialvane desktop gauge");
    const NOTIFYICONDATAW& r = tray.Record();
    EXPECT_EQ(r.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(r.hWnd, platform.MainHandle());
    EXPECT_EQ(r.uID, 0u);
    // Message, icon, tip, and the standard tip that version 4 shows only on request.
    EXPECT_EQ(r.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
    EXPECT_EQ(r.uCallbackMessage, 1124u);
    EXPECT_EQ(r.uVersion, UINT(NOTIFYICON_VERSION_4));
    EXPECT_EQ(std::wstring(r.szTip), L"Dialvane desktop gauge");
    // Reachable exactly while the shell holds it.
    EXPECT_EQ(tray.TrayIconReachable(), IconPresent(r));

    // The small icon of this system, not a large one scaled by the shell.
    ASSERT_NE(r.hIcon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(r.hIcon, &info));
    BITMAP colour{};
    ASSERT_TRUE(info.hbmColor);
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(colour.bmHeight, GetSystemMetrics(SM_CYSMICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    tray.RemoveTrayIcon();
    EXPECT_FALSE(tray.TrayIconReachable());

    // A long tip is cut to 127 characters and stays terminated.
    std::string tip;
    for (int i = 0; i < 200; ++i) tip += char('a' + i % 26);
    tray.AddTrayIcon(tip);
    EXPECT_EQ(std::wstring(r.szTip).size(), 127u);
    EXPECT_EQ(r.szTip[126], wchar_t('a' + 126 % 26));
    tray.RemoveTrayIcon();
}

TEST(WinTrayIcon, AddedRemovedAndAddedAgainWhenTheTaskBarIsRecreated) {
    WinPlatform platform(GetModuleHandleW(nullptr));
    WinTrayIcon& tray = platform.Tray();
    tray.AddTrayIcon("Dialvane");
    if (!IconPresent(tray.Record())) GTEST_SKIP() << "this shell keeps no tray icons";

    // The shell restarted and lost its icons; it tells every window.
    NOTIFYICONDATAW lost = tray.Record();
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &lost));
    ASSERT_FALSE(IconPresent(tray.Record()));
    SendMessageW(platform.MainHandle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(IconPresent(tray.Record()));
    EXPECT_TRUE(tray.TrayIconReachable());

    tray.RemoveTrayIcon();
    EXPECT_FALSE(IconPresent(tray.Record()));
    // Removed on purpose: a new task bar does not bring it back.
    SendMessageW(platform.MainHandle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_FALSE(IconPresent(tray.Record()));
}

// A shell that refuses the first `refusals` offers of the icon, and what it was asked.
struct Shell {
    explicit Shell(int refusing = 0, bool takingAnyway = false)
        : refusals(refusing), tookItAnyway(takingAnyway) {}

    int refusals = 0;
    bool tookItAnyway = false;  // answers an add with a failure but holds the icon
    bool holds = false;
    std::vector<std::string> asked;

    WinTrayIcon::Notify Notify() {
        return [this](DWORD message, NOTIFYICONDATAW* data) -> BOOL {
            switch (message) {
                case NIM_ADD:
                    asked.push_back("add");
                    if (refusals > 0) {
                        --refusals;
                        holds = tookItAnyway;
                        return FALSE;
                    }
                    holds = true;
                    return TRUE;
                case NIM_MODIFY:
                    asked.push_back("modify");
                    return holds;
                case NIM_SETVERSION:
                    asked.push_back("version " + std::to_string(data->uVersion));
                    return holds;
                case NIM_DELETE:
                    asked.push_back("delete");
                    holds = false;
                    return TRUE;
                default:
                    asked.push_back("other");
                    return FALSE;
            }
        };
    }
};

TEST(WinTrayIcon, AnIconTheShellRefusesIsOfferedAgainUntilItIsTaken) {
    Shell shell(2);
    WinPlatform platform(GetModuleHandleW(nullptr), shell.Notify());
    RecordingEvents events;
    platform.SetEvents(&events);
    WinTrayIcon& tray = platform.Tray();

    tray.AddTrayIcon("Dialvane");
    EXPECT_FALSE(tray.TrayIconReachable()) << "reachable without an icon";
    const DWORD waited = 2 * WinTrayIcon::RetryMs + 3000;
    ASSERT_TRUE(PumpUntil([&] { return tray.TrayIconReachable(); }, waited)) << "never retried";
    EXPECT_EQ(shell.asked,
              (std::vector<std::string>{"add", "modify", "add", "modify", "add", "version 4"}));
    EXPECT_EQ(events.seen, std::vector<std::string>{"tray reachability"});
    // Taken: no more tries.
    PumpFor(WinTrayIcon::RetryMs + 500);
    EXPECT_EQ(shell.asked.size(), 6u);

    tray.RemoveTrayIcon();
    EXPECT_EQ(shell.asked.back(), "delete");
    EXPECT_FALSE(tray.TrayIconReachable());
    platform.SetEvents(nullptr);
}

TEST(WinTrayIcon, ABusyShellThatSaysNoButHoldsTheIconIsNotAskedAgain) {
    Shell shell(1, true);
    WinPlatform platform(GetModuleHandleW(nullptr), shell.Notify());
    WinTrayIcon& tray = platform.Tray();
    tray.AddTrayIcon("Dialvane");
    EXPECT_TRUE(tray.TrayIconReachable());
    PumpFor(WinTrayIcon::RetryMs + 500);
    EXPECT_EQ(shell.asked, (std::vector<std::string>{"add", "modify", "version 4"}));
}

TEST(WinTrayIcon, RemovedWhileRefusedItIsNotOfferedAgain) {
    Shell shell(100);
    WinPlatform platform(GetModuleHandleW(nullptr), shell.Notify());
    WinTrayIcon& tray = platform.Tray();
    tray.AddTrayIcon("Dialvane");
    tray.RemoveTrayIcon();
    PumpFor(WinTrayIcon::RetryMs + 500);
    EXPECT_EQ(shell.asked, (std::vector<std::string>{"add", "modify"}));
    EXPECT_FALSE(tray.TrayIconReachable());
}

TEST(WinTrayIcon, ANewTaskBarThatRefusesTheIconFirstIsReportedAndRetried) {
    Shell shell;
    WinPlatform platform(GetModuleHandleW(nullptr), shell.Notify());
    RecordingEvents events;
    platform.SetEvents(&events);
    WinTrayIcon& tray = platform.Tray();
    tray.AddTrayIcon("Dialvane");
    ASSERT_TRUE(tray.TrayIconReachable());

    shell.holds = false;
    shell.refusals = 1;
    SendMessageW(platform.MainHandle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_FALSE(tray.TrayIconReachable());
    EXPECT_EQ(events.seen, std::vector<std::string>{"tray reachability"});
    ASSERT_TRUE(PumpUntil([&] { return tray.TrayIconReachable(); }, WinTrayIcon::RetryMs + 3000));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"tray reachability", "tray reachability"}));

    // A new task bar that takes the icon at once: reachable all along, nothing reported.
    events.seen.clear();
    shell.holds = false;
    SendMessageW(platform.MainHandle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(tray.TrayIconReachable());
    EXPECT_TRUE(events.seen.empty());
    platform.SetEvents(nullptr);
}

TEST(WinTrayIcon, Version4CallBacksMapToTheCoresPressesOnce) {
    // The low word of lParam is the event; the high word the icon id.
    struct Case {
        UINT event;
        TrayMouse expected;
    };
    // clang-format off
    const Case cases[] = {
        {NIN_SELECT,       TrayMouse::LeftDown},   // left click, or Enter after a click
        {NIN_KEYSELECT,    TrayMouse::LeftDown},   // Enter or Space on the selected icon
        {WM_CONTEXTMENU,   TrayMouse::RightDown},  // right click, menu key, Shift+F10
        {WM_LBUTTONDBLCLK, TrayMouse::LeftDoubleClick},
        {WM_LBUTTONDOWN,   TrayMouse::Other},      // followed by NIN_SELECT
        {WM_LBUTTONUP,     TrayMouse::Other},
        {WM_RBUTTONDOWN,   TrayMouse::Other},      // followed by WM_CONTEXTMENU
        {WM_RBUTTONUP,     TrayMouse::Other},
        {WM_MOUSEMOVE,     TrayMouse::Other},
        {WM_MBUTTONDOWN,   TrayMouse::Other},
        {NIN_POPUPOPEN,    TrayMouse::Other},
        {NIN_POPUPCLOSE,   TrayMouse::Other},
    };
    // clang-format on
    WinPlatform platform(GetModuleHandleW(nullptr));
    RecordingEvents events;
    platform.SetEvents(&events);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        for (const WORD id : {WORD(0), WORD(7)}) {
            EXPECT_EQ(TrayMouseOf(MAKELPARAM(c.event, id)), c.expected);
        }
        events.seen.clear();
        // wParam: the anchor point on the screen.
        SendMessageW(platform.MainHandle(), WM_ICONTRAY, MAKEWPARAM(1800, 1060),
                     MAKELPARAM(c.event, 0));
        EXPECT_EQ(events.seen, std::vector<std::string>{"tray " + std::to_string(int(c.expected))});
    }

    // A whole click, as the shell sends it, is one press for the core.
    struct Click {
        const char* what;
        std::vector<UINT> sent;
        TrayMouse press;
    };
    const Click clicks[] = {
        {"left click",
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT},
         TrayMouse::LeftDown},
        {"right click", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}, TrayMouse::RightDown},
        {"Enter", {NIN_KEYSELECT}, TrayMouse::LeftDown},
        {"menu key", {WM_CONTEXTMENU}, TrayMouse::RightDown},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        std::vector<TrayMouse> presses;
        for (UINT event : c.sent) {
            const TrayMouse m = TrayMouseOf(MAKELPARAM(event, 0));
            if (m != TrayMouse::Other) presses.push_back(m);
        }
        EXPECT_EQ(presses, std::vector<TrayMouse>{c.press});
    }
    platform.SetEvents(nullptr);
}

}  // namespace
}  // namespace dialvane
