// The notification-area icon through Shell_NotifyIconW.

#include "win32/win_tray_icon.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "win32/resource_ids.h"
#include "win32/utf8.h"

namespace dialvane {
namespace {

// clang-format off
constexpr struct {
    UINT event;
    TrayMouse mouse;
} kTrayEvents[] = {
    {NIN_SELECT,       TrayMouse::LeftDown},
    {NIN_KEYSELECT,    TrayMouse::LeftDown},
    {WM_CONTEXTMENU,   TrayMouse::RightDown},
    {WM_LBUTTONDBLCLK, TrayMouse::LeftDoubleClick},
};
// clang-format on

// The program's icon at the size of a small icon on this system, taken from
// the image of that size in the icon file (or scaled down from a larger one).
HICON SmallIcon(HINSTANCE instance) {
    HICON icon = nullptr;
    if (SUCCEEDED(LoadIconMetric(instance, MAKEINTRESOURCEW(IDI_MAINICON), LIM_SMALL, &icon))) {
        return icon;
    }
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0));
}

}  // namespace

TrayMouse TrayMouseOf(LPARAM lParam) {
    const UINT event = LOWORD(lParam);
    for (const auto& e : kTrayEvents) {
        if (e.event == event) return e.mouse;
    }
    return TrayMouse::Other;
}

WinTrayIcon::WinTrayIcon(HWND window, HINSTANCE instance, std::function<void()> changed,
                         Notify notify)
    : window_(window),
      changed_(std::move(changed)),
      notify_(std::move(notify)),
      icon_(SmallIcon(instance)),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    TrayIconData.cbSize = sizeof(TrayIconData);
    TrayIconData.hWnd = window;
    TrayIconData.uID = 0;
    // With version 4 the shell shows the standard tip only when asked to.
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    TrayIconData.uCallbackMessage = WM_ICONTRAY;
    TrayIconData.hIcon = icon_.get();
    TrayIconData.uVersion = NOTIFYICON_VERSION_4;
}

WinTrayIcon::~WinTrayIcon() {
    KillTimer(window_, RetryTimer);
    if (shown_) notify_(NIM_DELETE, &TrayIconData);
}

void WinTrayIcon::AddTrayIcon(const std::string& tip) {
    const std::wstring wide = Widen(tip);
    const std::size_t room = std::size(TrayIconData.szTip) - 1;  // 127 and the zero
    const std::size_t length = std::min(wide.size(), room);
    std::fill(std::begin(TrayIconData.szTip), std::end(TrayIconData.szTip), L'\0');
    std::copy_n(wide.begin(), length, TrayIconData.szTip);
    wanted_ = true;
    shown_ = Offer();
}

void WinTrayIcon::RemoveTrayIcon() {
    KillTimer(window_, RetryTimer);
    if (shown_) notify_(NIM_DELETE, &TrayIconData);
    wanted_ = false;
    shown_ = false;
}

bool WinTrayIcon::OnTaskbarCreated(UINT message) {
    if (!taskbarCreated_ || message != taskbarCreated_) return false;
    // The new notification area holds none of the old icons.
    if (wanted_) Reached(Offer());
    return true;
}

bool WinTrayIcon::OnTimer(UINT_PTR key) {
    if (key != RetryTimer) return false;
    KillTimer(window_, RetryTimer);
    if (wanted_ && !shown_) Reached(Offer());
    return true;
}

bool WinTrayIcon::Offer() {
    // A shell that is busy may answer an add with a failure after a timeout
    // and still take the icon: an icon that can be modified is there.
    const bool taken = notify_(NIM_ADD, &TrayIconData) || notify_(NIM_MODIFY, &TrayIconData);
    if (taken) {
        notify_(NIM_SETVERSION, &TrayIconData);
    } else {
        SetTimer(window_, RetryTimer, RetryMs, nullptr);
    }
    return taken;
}

void WinTrayIcon::Reached(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (changed_) changed_();
}

}  // namespace dialvane
