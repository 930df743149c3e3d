// Showing and hiding the gauge from the tray icon and the menu.

#include "shell/visibility.h"

#include "motion/shadows.h"
#include "platform/gauge_windows.h"
#include "platform/screen.h"
#include "platform/tray_icon.h"
#include "shell/gauge_state.h"
#include "shell/menu.h"

namespace dialvane {

void Visibility::TrayClicked(TrayMouse mouse) {
    switch (mouse) {
        case TrayMouse::LeftDown:
            // The menu of a background window would not close on a click elsewhere, so the
            // foreground comes first.
            windows_.BringToForeground(MainWindow);
            // The pointer's position stands in when the tray gives no click point.
            menu_.PopupAt(tray_.ClickPoint().value_or(screen_.CursorPos()));
            break;
        case TrayMouse::RightDown:
            // The window itself is asked, not the state, so the press reverses what is on screen.
            SetShown(!windows_.WindowVisible(MainWindow));
            break;
        case TrayMouse::LeftDoubleClick:
        case TrayMouse::Other:
            break;
    }
}

void Visibility::SetShown(bool visible) {
    windows_.SetWindowVisible(MainWindow, visible);
    shadows_.SetVisible(visible);
    state_.SetShown(visible);
    // Visible first, then to the foreground.
    if (visible) windows_.BringToForeground(MainWindow);
}

void Visibility::TrayReachabilityChanged() {
    // Once SetShown has made the window visible, further tray changes stop here.
    if (windows_.WindowVisible(MainWindow) || tray_.TrayIconReachable()) return;
    SetShown(true);
}

void Visibility::ChooseVisibility(int ScreenView) {
    // Marks and shadows change before the window here; SetShown changes the window first.
    state_.SetShown(ScreenView == 0);
    shadows_.SetVisible(ScreenView == 0);
    if (ScreenView == 1) {
        windows_.SetWindowVisible(MainWindow, false);
    } else {
        // To the foreground first, then visible.
        windows_.BringToForeground(MainWindow);
        windows_.SetWindowVisible(MainWindow, true);
    }
}

void Visibility::AnotherStart() {
    if (!windows_.WindowVisible(MainWindow)) {
        // The right press toggles, so it can only show here: the window was just found hidden.
        TrayClicked(TrayMouse::RightDown);
    } else {
        windows_.BringToForeground(MainWindow);
    }
}

}  // namespace dialvane
