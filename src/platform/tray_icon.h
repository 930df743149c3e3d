#pragma once
// The program's icon in the notification area. Its mouse messages come back
// as Events::OnTrayMouse.

#include <string>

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
};

}  // namespace dialvane
