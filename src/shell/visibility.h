#pragma once
// Showing and hiding the gauge: the tray icon's presses and the
// "Visibility" submenu. The shadow windows in use follow the main window. A
// hidden gauge whose tray icon can no longer be reached is shown again:
// nothing else could bring it back.

#include "platform/events.h"

namespace dialvane {

class GaugeState;
class GaugeWindows;
class Menu;
class Screen;
class Shadows;
class TrayIcon;

class Visibility {
  public:
    Visibility(GaugeState& state, Menu& menu, Shadows& shadows, GaugeWindows& windows,
               Screen& screen, TrayIcon& tray)
        : state_(state),
          menu_(menu),
          shadows_(shadows),
          windows_(windows),
          screen_(screen),
          tray_(tray) {}

    // Left press: the menu at the pointer. Right press: hide or show, with
    // the "Visibility" marks. Everything else: nothing.
    void TrayClicked(TrayMouse mouse);
    // 0 shows (foreground first, then visible), 1 hides; with the marks.
    void ChooseVisibility(int ScreenView);
    // The program was started again: a hidden gauge is shown as the tray
    // icon's right press shows it (with the marks, then to the foreground);
    // a shown one is brought to the foreground.
    void AnotherStart();
    // The tray came or went: a hidden gauge is shown as a right press would
    // show it once the icon cannot be reached.
    void TrayReachabilityChanged();

  private:
    // The right press's hiding or showing, with the "Visibility" marks.
    void SetShown(bool visible);

    GaugeState& state_;
    Menu& menu_;
    Shadows& shadows_;
    GaugeWindows& windows_;
    Screen& screen_;
    TrayIcon& tray_;
};

}  // namespace dialvane
