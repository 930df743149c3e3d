// The main window and the shadow windows, and the shadows' place below the main one.

#include "win32/win_gauge_windows.h"

#include <stdexcept>
#include <string>

#include "win32/utf8.h"

namespace dialvane {
namespace {

// Clicks go through, the activation never comes.
constexpr DWORD kShadowExStyle = WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;

int ShadowIndex(WindowId window) {
    return window - ShadowWindow(0);
}

bool IsShadow(WindowId window) {
    return ShadowIndex(window) >= 0 && ShadowIndex(window) < ShadowCount;
}

}  // namespace

WinGaugeWindows::WinGaugeWindows(HINSTANCE instance, HWND owner,
                                 LayeredWindow::MessageHook mainHook)
    : instance_(instance), owner_(owner) {
    // Every z-order change of the main window brings the shadows back below it.
    auto hook = [this, mainHook = std::move(mainHook)](UINT message, WPARAM wParam,
                                                       LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGED) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!(pos->flags & SWP_NOZORDER) || (pos->flags & SWP_SHOWWINDOW))
                KeepShadowsBelowMain();
        }
        return mainHook ? mainHook(message, wParam, lParam) : std::nullopt;
    };
    main_ = std::make_unique<LayeredWindow>(instance, owner, 0, MainWindowCaption, std::move(hook));
}

void WinGaugeWindows::CreateShadowWindow(WindowId window, const std::string& name) {
    if (!IsShadow(window))
        throw std::invalid_argument("No shadow window has the id " + std::to_string(window) + ".");
    auto& slot = shadows_[ShadowIndex(window)];
    if (slot) return;
    slot = std::make_unique<LayeredWindow>(instance_, owner_, kShadowExStyle, Widen(name));
}

LayeredWindow* WinGaugeWindows::Find(WindowId window) {
    if (window == MainWindow) return main_.get();
    return IsShadow(window) ? shadows_[ShadowIndex(window)].get() : nullptr;
}

LayeredWindow& WinGaugeWindows::Window(WindowId window) {
    LayeredWindow* found = Find(window);
    if (!found)
        throw std::invalid_argument("No gauge window has the id " + std::to_string(window) + ".");
    return *found;
}

void WinGaugeWindows::KeepShadowsBelowMain() {
    if (!main_) return;  // messages of the main window's own creation
    const bool mainTopmost = main_->Topmost();
    HWND above = main_->Handle();
    for (auto& shadow : shadows_) {
        if (!shadow || shadow->Topmost() != mainTopmost) continue;
        SetWindowPos(shadow->Handle(), above, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        above = shadow->Handle();
    }
}

Point WinGaugeWindows::WindowPos(WindowId window) {
    return Window(window).Pos();
}

void WinGaugeWindows::MoveWindow(WindowId window, int left, int top) {
    Window(window).Move(left, top);
}

void WinGaugeWindows::MoveWindows(std::span<const WindowPlace> places) {
    HDWP batch = BeginDeferWindowPos(int(places.size()));
    for (const WindowPlace& place : places) {
        if (!batch) break;  // a failed deferral has freed it
        batch = DeferWindowPos(batch, Window(place.Window).Handle(), nullptr, place.Pos.X,
                               place.Pos.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch && EndDeferWindowPos(batch)) return;
    for (const WindowPlace& place : places) Window(place.Window).Move(place.Pos.X, place.Pos.Y);
}

void WinGaugeWindows::ResizeWindow(WindowId window, int width, int height) {
    Window(window).Resize(width, height);
}

uint8_t WinGaugeWindows::WindowAlpha(WindowId window) {
    return Window(window).Alpha();
}

void WinGaugeWindows::SetWindowAlpha(WindowId window, uint8_t alpha) {
    Window(window).SetAlpha(alpha);
}

void WinGaugeWindows::SetWindowTopmost(WindowId window, bool topmost) {
    Window(window).SetTopmost(topmost);
    KeepShadowsBelowMain();
}

bool WinGaugeWindows::WindowVisible(WindowId window) {
    return Window(window).Visible();
}

void WinGaugeWindows::SetWindowVisible(WindowId window, bool visible) {
    LayeredWindow& w = Window(window);
    const bool shown = visible && !w.Visible();
    w.SetVisible(visible);
    if (shown && window == MainWindow) {
        // The gauge comes up at the top of its band, its shadows below it.
        // Wine restacks a window on the X server only when it becomes the
        // topmost of all: raised here, the gauge also goes above the shadows
        // that were made or shown after it.
        SetWindowPos(w.Handle(), w.Topmost() ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    // A window shown comes up at the top of its band, above the main one.
    if (visible) KeepShadowsBelowMain();
}

void WinGaugeWindows::BringToForeground(WindowId window) {
    HWND h = Window(window).Handle();
    if (IsWindowVisible(h) && (IsIconic(h) || IsZoomed(h))) ShowWindow(h, SW_RESTORE);
    SetForegroundWindow(h);
    KeepShadowsBelowMain();
}

void WinGaugeWindows::SetWindowPicture(WindowId window, const PixelBuffer& picture) {
    Window(window).SetPicture(picture);
}

void WinGaugeWindows::SetDialVisible(bool visible) {
    main_->SetPictureVisible(visible);
}

void WinGaugeWindows::SetDialCursor(CursorShape cursor) {
    main_->SetPictureCursor(cursor);
}

}  // namespace dialvane
