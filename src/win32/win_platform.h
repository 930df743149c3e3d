#pragma once
// The Windows platform: the hidden owner window, the gauge's layered windows
// and one object per role of the contract. The main window's messages are
// turned into the core's events here: timers, the dial's mouse buttons, the
// tray icon's call-backs, the popup menu's choices and screen and scale changes;
// screen readers' questions go to the dials' object.

#include <windows.h>

#include "platform/platform.h"
#include "win32/dial_mouse.h"
#include "win32/gdi_figure.h"
#include "win32/owner_window.h"
#include "win32/process_list_window.h"
#include "win32/win_application.h"
#include "win32/win_dialogs.h"
#include "win32/win_files.h"
#include "win32/win_gauge_windows.h"
#include "win32/win_launcher.h"
#include "win32/win_popup_menu.h"
#include "win32/win_resources.h"
#include "win32/win_screen.h"
#include "win32/win_screen_readers.h"
#include "win32/win_start_with_system.h"
#include "win32/win_system_info.h"
#include "win32/win_timers.h"
#include "win32/win_tray_icon.h"

namespace dialvane {

class WinPlatform {
  public:
    // `notify` stands for Shell_NotifyIconW in tests.
    explicit WinPlatform(HINSTANCE instance, WinTrayIcon::Notify notify = Shell_NotifyIconW);
    ~WinPlatform();
    WinPlatform(const WinPlatform&) = delete;
    WinPlatform& operator=(const WinPlatform&) = delete;

    // The roles, as the core takes them.
    Platform Parts();
    // Where the main window's events go; nullptr drops them.
    void SetEvents(Events* events) { events_ = events; }
    // Shows the main window without activating it and runs the message loop
    // until the quit message; returns its exit code.
    int Run();
    // The message with which a later start asks this running copy to show
    // its gauge (0: none). It is answered once the message loop runs; before
    // that the gauge is not up and the later start asks again.
    void AnswerAnotherStart(UINT message) { anotherStart_ = message; }

    HWND OwnerHandle() const { return owner_.Handle(); }
    HWND MainHandle() { return windows_.Main().Handle(); }
    WinGaugeWindows& Windows() { return windows_; }
    WinPopupMenu& Menu() { return menu_; }
    WinTrayIcon& Tray() { return tray_; }
    WinTimers& Timers() { return timers_; }
    WinScreenReaders& Readers() { return readers_; }

  private:
    std::optional<LRESULT> OnMainMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OverDial(LPARAM lParam);
    // The client point of a mouse message on the screen.
    Point ScreenPointOf(LPARAM lParam);

    OwnerWindow owner_;
    Events* events_ = nullptr;
    // False while the members are made: the main window's first messages
    // come before the roles exist.
    bool ready_ = false;
    UINT anotherStart_ = 0;
    bool looping_ = false;
    WinGaugeWindows windows_;
    DialMouse dialMouse_;
    WinApplication application_;
    WinDialogs dialogs_;
    WinFiles files_;
    WinResources resources_;
    GdiFigureFont font_;
    WinScreen screen_;
    WinTimers timers_;
    WinPopupMenu menu_;
    WinTrayIcon tray_;
    WinLauncher launcher_;
    WinStartWithSystem startWithSystem_;
    WinSystemInfo system_;
    WinProcessListView processList_;
    WinScreenReaders readers_;
};

}  // namespace dialvane
