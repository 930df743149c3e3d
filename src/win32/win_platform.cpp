// The Windows platform's parts and the main window's messages turned into events.

#include "win32/win_platform.h"

#include <windowsx.h>

#include "shell/title.h"
#include "win32/module_file.h"
#include "win32/resource_ids.h"
#include "win32/running_copy.h"
#include "win32/utf8.h"

namespace dialvane {
namespace {

std::wstring TitleForOwner() {
    return Widen(FileNamePart(ModuleFilePath()));
}

}  // namespace

WinPlatform::WinPlatform(HINSTANCE instance, WinTrayIcon::Notify notify)
    : owner_(instance, TitleForOwner()),
      windows_(instance, owner_.Handle(),
               [this](UINT message, WPARAM wParam, LPARAM lParam) {
                   return OnMainMessage(message, wParam, lParam);
               }),
      dialMouse_(windows_.Main().Handle()),
      dialogs_(windows_.Main().Handle()),
      timers_(windows_.Main().Handle()),
      menu_(windows_.Main().Handle()),
      tray_(
          windows_.Main().Handle(), instance,
          [this] {
              if (events_) events_->OnTrayReachabilityChanged();
          },
          std::move(notify)),
      startWithSystem_(windows_.Main().Handle(), ModuleFilePath()),
      processList_(instance, owner_.Handle()),
      readers_(windows_.Main().Handle(), Widen(ApplicationTitle(FileNamePart(ModuleFilePath())))) {
    ready_ = true;
}

WinPlatform::~WinPlatform() {
    events_ = nullptr;
}

Platform WinPlatform::Parts() {
    return {application_, dialogs_,         files_,  resources_,   font_,
            screen_,      windows_,         timers_, menu_,        tray_,
            launcher_,    startWithSystem_, system_, processList_, readers_};
}

int WinPlatform::Run() {
    windows_.SetWindowVisible(MainWindow, true);
    looping_ = true;
    MSG msg{};
    BOOL got = 0;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Going away: a later start waits for the mutex instead.
    looping_ = false;
    return got == 0 ? int(msg.wParam) : 1;
}

Point WinPlatform::ScreenPointOf(LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(windows_.Main().Handle(), &p);
    return {p.x, p.y};
}

bool WinPlatform::OverDial(LPARAM lParam) {
    const POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return windows_.Main().PictureContains(client);
}

std::optional<LRESULT> WinPlatform::OnMainMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!ready_) return std::nullopt;
    if (tray_.OnTaskbarCreated(message)) return 0;
    if (anotherStart_ != 0 && message == anotherStart_) {
        if (!looping_) return 0;
        if (events_) events_->OnAnotherStart();
        return AnotherStartShown;
    }
    if (const auto button = dialMouse_.Translate(message, OverDial(lParam))) {
        if (events_) {
            // The message's own point: the pointer may have moved on since.
            const Point at = ScreenPointOf(lParam);
            if (button->Down) {
                events_->OnDialMouseDown(button->Button, at);
            } else {
                events_->OnDialMouseUp(button->Button, at);
            }
        }
        return 0;
    }
    if (dialMouse_.CaptureLost(message, lParam)) {
        if (events_) events_->OnDialMouseLost();
        return 0;
    }
    switch (message) {
        case WM_MOUSEACTIVATE:
            // A click on the gauge leaves the activation where it is: the
            // person keeps working where they were. (Under wine a window's
            // first activation maps it anew, and the focus lost on the way
            // cancels the capture: the first drag would end as it starts.)
            return MA_NOACTIVATE;
        case WM_TIMER:
            if (tray_.OnTimer(wParam)) return 0;
            if (const auto timer = WinTimers::TimerOfKey(wParam)) {
                // A release that never reached the dial counts from the next tick on.
                if (const auto up = dialMouse_.ReleasedUnseen(); up && events_) {
                    POINT p{};
                    GetCursorPos(&p);
                    events_->OnDialMouseUp(up->Button, {p.x, p.y});
                }
                if (events_) events_->OnTimer(*timer);
                return 0;
            }
            return std::nullopt;
        case WM_ICONTRAY:
            if (events_) events_->OnTrayMouse(TrayMouseOf(lParam));
            return 0;
        case WM_INITMENUPOPUP:
            // The core rebuilds a submenu from its table before it shows.
            if (const auto item = menu_.ItemOfSubmenu(reinterpret_cast<HMENU>(wParam))) {
                if (events_) events_->OnMenuItemClick(*item);
                return 0;
            }
            return std::nullopt;
        case WM_COMMAND:
            if (HIWORD(wParam) != 0 || lParam != 0) return std::nullopt;  // not from a menu
            if (const auto choice = menu_.ChoiceOf(LOWORD(wParam))) {
                if (events_) {
                    if (choice->SubCaptions < 0) {
                        events_->OnMenuItemClick(choice->Item);
                    } else {
                        events_->OnSubItemClick(choice->Item, choice->SubCaptions);
                    }
                }
                return 0;
            }
            return std::nullopt;
        case WM_DISPLAYCHANGE:
            // A monitor's resolution changed, or a monitor came or went.
            if (events_) events_->OnScreensChanged();
            return std::nullopt;
        case WM_DPICHANGED:
            // Moved onto a monitor of another scale, or the scale changed.
            // The suggested rectangle is not taken: the core sizes and places
            // the gauge itself, keeping the processor hub on its pixel.
            if (events_) events_->OnScaleChanged();
            return 0;
        case WM_SETTINGCHANGE:
            // A task bar came, went or moved.
            if (wParam == SPI_SETWORKAREA && events_) events_->OnScreensChanged();
            return std::nullopt;
        case WM_GETOBJECT:
            return readers_.OnGetObject(wParam, lParam);
        case WM_NCDESTROY:
            // Readers may hold the dials' object longer than the window lives.
            readers_.Disconnect();
            return std::nullopt;
        case WM_CLOSE:
            // Closing ends the program the normal way instead of leaving it
            // without its window.
            application_.Terminate();
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace dialvane
