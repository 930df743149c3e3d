// The notification-area icon through Shell_NotifyIconW.

#include "win32/win_tray_icon.h"

#include <algorithm>

#include "win32/utf8.h"

namespace dialvane::win32 {

TrayMouse TrayMouseOf(LPARAM lParam) {
    switch (LOWORD(lParam)) {
        case WM_LBUTTONDOWN:
            return TrayMouse::LeftDown;
        case WM_RBUTTONDOWN:
            return TrayMouse::RightDown;
        case WM_LBUTTONDBLCLK:
            return TrayMouse::LeftDoubleClick;
        default:
            return TrayMouse::Other;
    }
}

WinTrayIcon::WinTrayIcon(HWND window, HICON icon)
    : taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    TrayIconData.cbSize = sizeof(TrayIconData);
    TrayIconData.hWnd = window;
    TrayIconData.uID = 0;
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconData.uCallbackMessage = WM_ICONTRAY;
    TrayIconData.hIcon = icon;
}

void WinTrayIcon::AddTrayIcon(const std::string& tip) {
    const std::wstring wide = Widen(tip);
    const std::size_t room = std::size(TrayIconData.szTip) - 1;  // 127 and the zero
    const std::size_t length = std::min(wide.size(), room);
    std::fill(std::begin(TrayIconData.szTip), std::end(TrayIconData.szTip), L'\0');
    std::copy_n(wide.begin(), length, TrayIconData.szTip);
    Shell_NotifyIconW(NIM_ADD, &TrayIconData);
    added_ = true;
}

void WinTrayIcon::RemoveTrayIcon() {
    if (!added_) return;
    Shell_NotifyIconW(NIM_DELETE, &TrayIconData);
    added_ = false;
}

bool WinTrayIcon::OnTaskbarCreated(UINT message) {
    if (!taskbarCreated_ || message != taskbarCreated_) return false;
    if (added_) Shell_NotifyIconW(NIM_ADD, &TrayIconData);
    return true;
}

}  // namespace dialvane::win32
