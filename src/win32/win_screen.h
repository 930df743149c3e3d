#pragma once
// Screen figures and the pointer on Windows.

#include "platform/screen.h"

namespace dialvane {

class WinScreen : public Screen {
  public:
    // rcWork of the primary monitor: it leaves out the task bar on any side.
    TRect PrimaryWorkArea() override;
    TPoint CursorPos() override;
    TRect WorkAreaOf(const TRect& window) override;
    // The monitor's effective dpi / 96, else the screen's (before Windows 8.1).
    double ScaleOf(const TRect& window) override;
};

}  // namespace dialvane
