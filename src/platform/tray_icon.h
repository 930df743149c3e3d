#pragma once
// The program's icon in the notification area. Its mouse messages come back
// as Events::OnTrayMouse.

#include <optional>
#include <string>

#include "types/point.h"

namespace dialvane {

class TrayIcon {
  public:
    virtual ~TrayIcon() = default;
    // Adds the program's icon with the tip (cut to 127 characters). Where the
    // notification area is re-created later, the platform adds it again.
    virtual void AddTrayIcon(const std::string& tip) = 0;
    virtual void RemoveTrayIcon() = 0;
    // True while the icon can be seen and clicked: without it a hidden gauge
    // could not be reached again.
    virtual bool TrayIconReachable() = 0;
    // Where on the screen the click that is being reported was, when the
    // tray says so (a tray that is no window of the pointer's display, as
    // on Wayland, where the pointer's place is stale); nullopt elsewhere:
    // the click was where the pointer is.
    virtual std::optional<Point> ClickPoint() { return std::nullopt; }
};

}  // namespace dialvane
