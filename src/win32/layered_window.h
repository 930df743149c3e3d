#pragma once
// A borderless layered window: pure black is see-through, everything else is
// drawn with one alpha value. It shows a picture at its top-left corner on a
// black background. The main window and the shadow windows are of this kind.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gauge_windows.h"
#include "types/pixmap.h"
#include "types/point.h"

namespace dialvane {

// The window class of the main window and the shadow windows.
inline constexpr wchar_t LayeredWindowClassName[] = L"DialvaneLayeredWindow";

class LayeredWindow {
  public:
    // Sees a message first; a value is the message's answer, nullopt lets
    // the window handle it.
    using MessageHook = std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)>;

    // Created hidden, owned by `owner` (which keeps it off the task bar),
    // with `exStyle` added to WS_EX_LAYERED.
    LayeredWindow(HINSTANCE instance, HWND owner, DWORD exStyle = 0,
                  const std::wstring& caption = L"", MessageHook hook = {});
    ~LayeredWindow();
    LayeredWindow(const LayeredWindow&) = delete;
    LayeredWindow& operator=(const LayeredWindow&) = delete;

    HWND Handle() const { return window_; }

    // Shows the window without taking the focus, or hides it.
    void SetVisible(bool visible);
    bool Visible() const;
    Point Pos() const;
    void Move(int left, int top);
    void Resize(int width, int height);
    uint8_t Alpha() const;
    void SetAlpha(uint8_t alpha);
    // Into or out of the topmost band; no move, size or activation.
    void SetTopmost(bool topmost);
    bool Topmost() const;
    void SetPicture(const PixelBuffer& picture);
    void SetPictureVisible(bool visible);
    void SetPictureCursor(CursorShape cursor);
    // True when a client point lies on the shown picture.
    bool PictureContains(POINT client) const;
    // Draws what the window shows into a device context of its client size.
    void PaintTo(HDC dc, const RECT& client) const;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    bool PointerOverPicture() const;

    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    MessageHook hook_;
    std::vector<Pixel> pixels_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool pictureVisible_ = true;
    CursorShape cursor_ = CursorShape::HandPoint;
};

}  // namespace dialvane
