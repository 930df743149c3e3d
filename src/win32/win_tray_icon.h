#pragma once
// The program's icon in the notification area. The shell reports the mouse
// and the keyboard over it as WM_ICONTRAY messages to the main window
// (NOTIFYICON_VERSION_4, so that the keyboard reaches the icon). An icon the
// shell does not take (at logon it may not be ready, and no "TaskbarCreated"
// follows) is offered again on a timer until it is taken; when the shell's
// notification area is re-created the icon is added again, so that a hidden
// gauge can always be reached.

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/events.h"
#include "platform/tray_icon.h"

namespace dialvane {

inline constexpr UINT WM_ICONTRAY = 1124;

// The tray event of a WM_ICONTRAY's lParam from a version-4 icon: its low
// word names the event (the high word is the icon id; wParam holds the
// icon's anchor point). A click comes as button down, button up and then the
// event that names its meaning: NIN_SELECT for the left button,
// WM_CONTEXTMENU for the right. The keyboard sends only the meaning:
// NIN_KEYSELECT for Enter or Space, WM_CONTEXTMENU for the menu key. Only the
// meanings count, so a click counts once and a key acts as the click does.
TrayMouse TrayMouseOf(LPARAM lParam);

class WinTrayIcon : public TrayIcon {
  public:
    // What the icon is handed to: Shell_NotifyIconW, or a stand-in in tests.
    using Notify = std::function<BOOL(DWORD message, NOTIFYICONDATAW* data)>;
    // The timer key of the retry, on `window`; none of the program's timers.
    static constexpr UINT_PTR RetryTimer = 0x7A1;
    static constexpr UINT RetryMs = 2000;

    // `changed` is called when TrayIconReachable changes through the shell:
    // a new notification area, or a retry that got through.
    WinTrayIcon(HWND window, HINSTANCE instance, std::function<void()> changed = {},
                Notify notify = Shell_NotifyIconW);
    ~WinTrayIcon() override;
    WinTrayIcon(const WinTrayIcon&) = delete;
    WinTrayIcon& operator=(const WinTrayIcon&) = delete;

    void AddTrayIcon(const std::string& tip) override;
    void RemoveTrayIcon() override;
    // True only while the shell holds the icon.
    bool TrayIconReachable() override { return shown_; }

    // The record given to the shell (TrayIconData).
    const NOTIFYICONDATAW& Record() const { return TrayIconData; }
    // Handles the shell's message that its notification area was re-created;
    // false for any other message.
    bool OnTaskbarCreated(UINT message);
    // Handles the retry timer's WM_TIMER; false for any other timer.
    bool OnTimer(UINT_PTR key);

  private:
    struct IconDeleter {
        void operator()(HICON icon) const { DestroyIcon(icon); }
    };

    // Offers the icon to the shell; true when it took it, else the retry
    // timer runs.
    bool Offer();
    // Whether the shell holds the icon now, reported when that changed.
    void Reached(bool shown);

    HWND window_;
    std::function<void()> changed_;
    Notify notify_;
    std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter> icon_;
    NOTIFYICONDATAW TrayIconData{};
    UINT taskbarCreated_;
    bool wanted_ = false;  // added and not removed
    bool shown_ = false;   // the shell holds it
};

}  // namespace dialvane
