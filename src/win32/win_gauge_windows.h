#pragma once
// The gauge's windows on Windows: the main window and the seven shadow
// windows, all layered and owned by the hidden owner window. The shadow
// windows never take a click or the activation and are kept directly below
// the main window in the z-order, in and out of the topmost band.

#include <windows.h>

#include <array>
#include <memory>

#include "platform/gauge_windows.h"
#include "win32/layered_window.h"

namespace dialvane {

// The main window's caption; a shadow window's is its name.
inline constexpr wchar_t MainWindowCaption[] = L"Form1";

class WinGaugeWindows : public GaugeWindows {
  public:
    // Makes the main window, hidden; `mainHook` sees its messages first.
    WinGaugeWindows(HINSTANCE instance, HWND owner, LayeredWindow::MessageHook mainHook);

    void CreateShadowWindow(WindowId window, const std::string& name) override;
    Point WindowPos(WindowId window) override;
    void MoveWindow(WindowId window, int left, int top) override;
    // One BeginDeferWindowPos ... EndDeferWindowPos for all of them.
    void MoveWindows(std::span<const WindowPlace> places) override;
    void ResizeWindow(WindowId window, int width, int height) override;
    // The alpha as the window has it, for checking from outside; the fades
    // keep their own.
    uint8_t WindowAlpha(WindowId window);
    void SetWindowAlpha(WindowId window, uint8_t alpha) override;
    void SetWindowTopmost(WindowId window, bool topmost) override;
    bool WindowVisible(WindowId window) override;
    void SetWindowVisible(WindowId window, bool visible) override;
    void BringToForeground(WindowId window) override;
    void SetWindowPicture(WindowId window, const PixelBuffer& picture) override;
    void SetDialVisible(bool visible) override;
    void SetDialCursor(CursorShape cursor) override;

    LayeredWindow& Main() { return *main_; }
    // nullptr for an id that names no window made so far.
    LayeredWindow* Find(WindowId window);
    // Puts each shadow window of the main window's band directly below it.
    // A shadow in the other band cannot stand there: it is above the main
    // window when only it is topmost, below it when only the main one is.
    void KeepShadowsBelowMain();

  private:
    LayeredWindow& Window(WindowId window);

    HINSTANCE instance_;
    HWND owner_;
    std::unique_ptr<LayeredWindow> main_;
    std::array<std::unique_ptr<LayeredWindow>, ShadowCount> shadows_;
};

}  // namespace dialvane
