#pragma once
// The gauge's windows: the main window and the seven shadow windows. Each is
// borderless and shows one picture at its top-left corner on black; pure
// black is see-through and everything else is drawn with the window's one
// alpha value. None has a task-bar button.

#include <cstdint>
#include <span>
#include <string>

#include "types/pixmap.h"
#include "types/point.h"

namespace dialvane {

using WindowId = int;
inline constexpr WindowId MainWindow = 0;
inline constexpr int ShadowCount = 7;
// Shadow window i (0 to 6): ShadeForm[i].
constexpr WindowId ShadowWindow(int i) {
    return 1 + i;
}

enum class CursorShape { HandPoint, Drag };

// Where one window's top-left corner goes.
struct WindowPlace {
    WindowId Window;
    Point Pos;
};

class GaugeWindows {
  public:
    virtual ~GaugeWindows() = default;

    // Makes shadow window `window`, hidden, black, alpha 255, named `name`
    // ("SF0" ... "SF6"). A shadow window never takes input or the focus
    // (clicks go through it) and stands below the main window. The main
    // window exists before the core starts.
    virtual void CreateShadowWindow(WindowId window, const std::string& name) = 0;

    virtual Point WindowPos(WindowId window) = 0;
    virtual void MoveWindow(WindowId window, int left, int top) = 0;
    // Moves several windows as one step: the screen never shows some of them
    // at their new places and others still at their old ones.
    virtual void MoveWindows(std::span<const WindowPlace> places) = 0;
    virtual void ResizeWindow(WindowId window, int width, int height) = 0;
    virtual void SetWindowAlpha(WindowId window, uint8_t alpha) = 0;
    // Into or out of the topmost band without moving, sizing, activating or
    // recreating the window. A shadow window stays below the main window.
    virtual void SetWindowTopmost(WindowId window, bool topmost) = 0;
    virtual bool WindowVisible(WindowId window) = 0;
    // Showing never takes the focus.
    virtual void SetWindowVisible(WindowId window, bool visible) = 0;
    // Normal window state, then to the foreground. The main window brings
    // its shadows along, just below it.
    virtual void BringToForeground(WindowId window) = 0;
    // The picture the window shows at its top-left corner.
    virtual void SetWindowPicture(WindowId window, const PixelBuffer& picture) = 0;

    // The dial image of the main window: hidden while a format is applied.
    virtual void SetDialVisible(bool visible) = 0;
    virtual void SetDialCursor(CursorShape cursor) = 0;
};

}  // namespace dialvane
