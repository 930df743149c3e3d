#pragma once
// Dragging the gauge with the left mouse button: the press lifts the gauge
// and its shadows into the topmost band and starts the follow job; the
// release stores the new location.

#include <functional>

#include "types/menu_parts.h"
#include "types/settings.h"

namespace dialvane {

class Animator;
class Gauge;
class GaugeWindows;
class PopupMenu;
class Shadows;

class Dragging {
  public:
    struct Parts {
        Settings& settings;
        MenuTable& menu;
        Gauge& gauge;
        Shadows& shadows;
        Animator& animator;
        GaugeWindows& windows;
        PopupMenu& popupMenu;
        std::function<void()> saveSettings;
    };
    explicit Dragging(Parts parts) : p_(std::move(parts)) {}

    // Left press on the dial.
    void Press();
    // Left release on the dial: stores the location, re-evaluates the
    // "Default location" entry and saves the settings.
    void Release();

  private:
    Parts p_;
};

}  // namespace dialvane
