#pragma once
// Screen figures and the pointer on Windows.

#include "platform/screen.h"

namespace dialvane {

class WinScreen : public Screen {
  public:
    // rcWork of the primary monitor: it leaves out the task bar on any side.
    Rect PrimaryWorkArea() override;
    Point CursorPos() override;
    Rect WorkAreaOf(const Rect& window) override;
    // The monitor's effective dpi / 96, else the screen's (before Windows 8.1).
    double ScaleOf(const Rect& window) override;
};

}  // namespace dialvane
