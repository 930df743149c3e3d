#pragma once
// A borderless layered window: pure black is see-through, everything else is
// drawn with one alpha value. It shows a picture at its top-left corner on a
// black background. The main window and the shadow windows are of this kind.

#include <windows.h>

#include <functional>
#include <vector>

#include "types/pixmap.h"
#include "types/point.h"
#include "platform/platform.h"

namespace dialvane::win32 {

class LayeredWindow {
  public:
    struct Handlers {
        std::function<void(UINT_PTR timer)> OnTimer;
        std::function<void()> OnClose;
    };

    // Created hidden, owned by `owner` (which keeps it off the task bar).
    LayeredWindow(HINSTANCE instance, HWND owner, Handlers handlers = {});
    ~LayeredWindow();
    LayeredWindow(const LayeredWindow&) = delete;
    LayeredWindow& operator=(const LayeredWindow&) = delete;

    HWND Handle() const { return window_; }

    // Shows the window without taking the focus.
    void Show();
    TPoint Pos() const;
    void Move(int left, int top);
    void Resize(int width, int height);
    void SetAlpha(uint8_t alpha);
    void SetTopmost(bool topmost);
    void SetPicture(const TPixmap& picture);
    void SetPictureVisible(bool visible);
    void SetPictureCursor(CursorShape cursor);
    // Draws what the window shows into a device context of its client size.
    void PaintTo(HDC dc, const RECT& client) const;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    bool PointerOverPicture() const;
    void ApplyCursor();

    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    Handlers handlers_;
    std::vector<TRGB32> pixels_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool pictureVisible_ = true;
    CursorShape cursor_ = CursorShape::HandPoint;
};

}  // namespace dialvane::win32
