// Dragging the gauge with the left mouse button, from press to release.

#include "motion/dragging.h"

#include "gauge/gauge.h"
#include "motion/animation.h"
#include "motion/shadows.h"
#include "platform/gauge_windows.h"
#include "platform/popup_menu.h"

namespace dialvane {

void Dragging::Press(TPoint at) {
    // A fade is finished first, so the drag starts from where it ends.
    p_.animator.FinishFade();
    // Shadows first and the main window last: it ends up above them.
    p_.shadows.SetTopmost(true);
    p_.windows.SetWindowTopmost(MainWindow, true);
    p_.windows.SetDialCursor(CursorShape::Drag);
    p_.animator.StartFollow(at);
}

void Dragging::Release(TPoint at) {
    p_.animator.StopFollow(at);
    Drop();
}

void Dragging::MouseLost() {
    if (!p_.animator.Following()) return;
    p_.animator.StopTimer2();
    Drop();
}

void Dragging::Drop() {
    if (p_.settings.OnTop == "0") {
        p_.shadows.SetTopmost(false);
        p_.windows.SetWindowTopmost(MainWindow, false);
    }
    p_.windows.SetDialCursor(CursorShape::HandPoint);
    TPoint& location = p_.settings.CurrentLocation;
    location = p_.gauge.Pos();
    const bool IsDefault = location == p_.gauge.DefaultLocation();
    // On the default location the window's own corner is kept as it is.
    if (!IsDefault) location = location - p_.gauge.DeltaPos;
    p_.menu[RowDefaultLocation].Flag = IsDefault;
    p_.popupMenu.SetMenuItemChecked(RowDefaultLocation, IsDefault);
    p_.popupMenu.SetMenuItemEnabled(RowDefaultLocation, !IsDefault);
    p_.saveSettings();
}

}  // namespace dialvane
