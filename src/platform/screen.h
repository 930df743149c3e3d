#pragma once
// Screen figures and the pointer.

#include "types/point.h"

namespace dialvane {

class Screen {
  public:
    virtual ~Screen() = default;
    // Windows: GetSystemMetrics(SM_CXFULLSCREEN); Linux: the primary screen's available width.
    virtual int FullScreenWidth() = 0;
    // The pointer position in screen pixels.
    virtual TPoint CursorPos() = 0;
    // The work area (screen less task bars and panels) of the monitor that
    // holds most of `window`, else the nearest one.
    virtual TRect WorkAreaOf(const TRect& window) = 0;
};

}  // namespace dialvane
