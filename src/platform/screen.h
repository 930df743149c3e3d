#pragma once
// Screen figures and the pointer.

#include "types/point.h"

namespace dialvane {

class Screen {
  public:
    virtual ~Screen() = default;
    // The work area (screen less task bars and panels) of the primary
    // monitor, where the default location is: Windows rcWork of the primary
    // monitor; Linux the primary screen's available geometry.
    virtual Rect PrimaryWorkArea() = 0;
    // The pointer position in screen pixels.
    virtual Point CursorPos() = 0;
    // The work area (screen less task bars and panels) of the monitor that
    // holds most of `window`, else the nearest one.
    virtual Rect WorkAreaOf(const Rect& window) = 0;
    // The display scale of the monitor that holds most of `window`, else the
    // nearest one: 1 at 96 dpi, 2 at 192 (Windows: the monitor's dpi / 96;
    // Linux: the scale the desktop announces). The gauge is drawn at that
    // many device pixels per pixel of its 100 % size.
    virtual double ScaleOf(const Rect& window) = 0;
};

}  // namespace dialvane
