#pragma once
// Screen figures and the pointer, from QScreen and QCursor; on sway the
// work areas from sway's workspaces.

#include <vector>

#include "platform/screen.h"
#include "qt/sway_work_area.h"
#include "qt/tray_click.h"

class QRect;
class QScreen;

namespace dialvane {

class QtScreen : public Screen {
  public:
    // The primary screen's available geometry; on sway the part of it that
    // sway's workspace there leaves clear of bars.
    Rect PrimaryWorkArea() override;
    Point CursorPos() override;
    // The work area, as above, of the screen holding most of `window`.
    Rect WorkAreaOf(const Rect& window) override;
    // The scale the desktop announces for the screen holding most of
    // `window`: Xft.dpi / 96 times QT_SCALE_FACTOR times the screen's factor
    // in QT_SCREEN_SCALE_FACTORS. The program keeps those two variables from
    // Qt while it starts, so Qt's own device pixel ratio stays 1 and every
    // position and size is in device pixels.
    double ScaleOf(const Rect& window) override;

    // Every screen with its work area.
    std::vector<ScreenArea> ScreenAreas();

  private:
    Rect WorkAreaOfScreen(const QScreen& screen);

    SwayWorkAreas sway_;
};

// A Qt rectangle as the core's, right and bottom just outside.
Rect ToRect(const QRect& r);

// Which of `screens` holds `window`: the one with the largest overlap, else
// the nearest (by the gap between the rectangles). -1 when there is none.
int ScreenHolding(const Rect& window, const std::vector<Rect>& screens);

}  // namespace dialvane
