#pragma once
// The seven shadow windows around the gauge: creation, pictures, places,
// visibility, stay-on-top and alpha values. Only the first Shades of the
// current format are in use (3 small, 7 large).

#include <array>
#include <cstdint>

#include "platform/gauge_windows.h"

namespace dialvane {

class Gauge;

class Shadows {
  public:
    Shadows(Gauge& gauge, GaugeWindows& windows) : gauge_(gauge), windows_(windows) {}

    // Alpha of shadow window j at the transparency step in force.
    const std::array<uint8_t, 8>& Alphas() const { return alphas_; }

    // Makes "SF0" ... "SF6", hidden, with the alpha values 70 - 10 i.
    void CreateShadowWindows();
    // Draws all seven pictures for the current format, sizes and places the
    // windows, shows exactly those in use (none while the gauge is hidden,
    // `gaugeShown` false), then MoveShadows.
    void PlaceShadows(bool gaugeShown);
    // Places the windows in use at the main window's Left - 5, Top - 5.
    void MoveShadows();
    // Moves the gauge window to `pos`, snapped as Gauge::MoveTo does, and the
    // windows in use with it, all in one step: the shadows never trail it.
    void MoveTogether(Point pos);

    // Number of windows in use in the current format.
    int InUse() const;
    // Windows 0 to InUse() - 1.
    void SetVisible(bool visible);
    void SetTopmost(bool topmost);
    // Alphas() := the values of `step`, and every window gets its value.
    void ApplyStep(int step);

  private:
    // How far up and left of the gauge window the shadows stand.
    Point Offset() const;

    Gauge& gauge_;
    GaugeWindows& windows_;
    std::array<uint8_t, 8> alphas_{};
};

}  // namespace dialvane
