#pragma once
// Showing and hiding the gauge: the tray icon's presses and the
// "Visibility" submenu. The shadow windows in use follow the main window.

#include "platform/events.h"

namespace dialvane {

class GaugeWindows;
class Menu;
class Screen;
class Shadows;

class Visibility {
  public:
    Visibility(Menu& menu, Shadows& shadows, GaugeWindows& windows, Screen& screen)
        : menu_(menu), shadows_(shadows), windows_(windows), screen_(screen) {}

    // Left press: the menu at the pointer. Right press: hide or show, with
    // the "Visibility" marks. Everything else: nothing.
    void TrayMessage(TrayMouse mouse);
    // 0 shows (foreground first, then visible), 1 hides.
    void ShowClick(int ScreenView);
    // The program was started again: a hidden gauge is shown as the tray
    // icon's right press shows it (with the marks, then to the foreground);
    // a shown one is brought to the foreground.
    void AnotherStart();

  private:
    Menu& menu_;
    Shadows& shadows_;
    GaugeWindows& windows_;
    Screen& screen_;
};

}  // namespace dialvane
