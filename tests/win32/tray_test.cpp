// The tray icon: the record given to the shell, its call-backs, and its
// return when the shell's notification area is re-created.

#include <gtest/gtest.h>
#include <windows.h>

#include "pump.h"
#include "win32/win_platform.h"

namespace dialvane::win32 {
namespace {

using testing::RecordingEvents;

// True while the shell holds an icon for this record: only an icon that is
// there can be modified.
bool IconPresent(const NOTIFYICONDATAW& record) {
    NOTIFYICONDATAW probe = record;
    probe.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &probe);
}

TEST(WinTrayIcon, RecordHoldsTheMainWindowCallBackIconAndTip) {
    WinPlatform platform(GetModuleHandleW(nullptr));
    WinTrayIcon& tray = platform.Tray();
    tray.AddTrayIcon("Dialvane desktop gauge");
    const NOTIFYICONDATAW& r = tray.Record();
    EXPECT_EQ(r.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(r.hWnd, platform.MainHandle());
    EXPECT_EQ(r.uID, 0u);
    EXPECT_EQ(r.uFlags, 7u);
    EXPECT_EQ(r.uCallbackMessage, 1124u);
    EXPECT_NE(r.hIcon, nullptr);
    EXPECT_EQ(std::wstring(r.szTip), L"Dialvane desktop gauge");
    EXPECT_TRUE(tray.TrayIconReachable());
    tray.RemoveTrayIcon();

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

    tray.RemoveTrayIcon();
    EXPECT_FALSE(IconPresent(tray.Record()));
    // Removed on purpose: a new task bar does not bring it back.
    SendMessageW(platform.MainHandle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_FALSE(IconPresent(tray.Record()));
}

TEST(WinTrayIcon, CallBacksAsTheShellSendsThemReachTheCore) {
    struct Case {
        LPARAM mouse;
        TrayMouse expected;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, TrayMouse::LeftDown},
        {WM_RBUTTONDOWN, TrayMouse::RightDown},
        {WM_LBUTTONDBLCLK, TrayMouse::LeftDoubleClick},
        {WM_LBUTTONUP, TrayMouse::Other},
        {WM_RBUTTONUP, TrayMouse::Other},
        {WM_MOUSEMOVE, TrayMouse::Other},
        {WM_MBUTTONDOWN, TrayMouse::Other},
    };
    WinPlatform platform(GetModuleHandleW(nullptr));
    RecordingEvents events;
    platform.SetEvents(&events);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouse);
        EXPECT_EQ(TrayMouseOf(c.mouse), c.expected);
        events.seen.clear();
        // wParam: the icon's id.
        SendMessageW(platform.MainHandle(), WM_ICONTRAY, 0, c.mouse);
        EXPECT_EQ(events.seen, std::vector<std::string>{"tray " + std::to_string(int(c.expected))});
    }
    platform.SetEvents(nullptr);
}

}  // namespace
}  // namespace dialvane::win32
