#pragma once
// The program's icon in the notification area. The shell reports the mouse
// over it as WM_ICONTRAY messages to the main window; when the shell's
// notification area is re-created ("TaskbarCreated") the icon is added again,
// so that a hidden gauge can always be reached.

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "platform/events.h"
#include "platform/tray_icon.h"

namespace dialvane::win32 {

inline constexpr UINT WM_ICONTRAY = 1124;

// The tray mouse of a WM_ICONTRAY's lParam.
TrayMouse TrayMouseOf(LPARAM lParam);

class WinTrayIcon : public TrayIcon {
  public:
    WinTrayIcon(HWND window, HICON icon);

    void AddTrayIcon(const std::string& tip) override;
    void RemoveTrayIcon() override;
    bool TrayIconReachable() override { return true; }

    // The record given to the shell (TrayIconData).
    const NOTIFYICONDATAW& Record() const { return TrayIconData; }
    // Handles the shell's message that its notification area was re-created;
    // false for any other message.
    bool OnTaskbarCreated(UINT message);

  private:
    NOTIFYICONDATAW TrayIconData{};
    UINT taskbarCreated_;
    bool added_ = false;
};

}  // namespace dialvane::win32
