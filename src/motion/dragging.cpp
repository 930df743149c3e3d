// Dragging the gauge: lifting it, following the pointer, dropping it.

#include "motion/dragging.h"

#include "gauge/gauge.h"
#include "motion/animation.h"
#include "motion/motion_owner.h"
#include "motion/shadows.h"
#include "platform/gauge_windows.h"

namespace dialvane {

void Dragging::Press(Point at) {
    // A fade is finished first, so the drag starts from where it ends.
    p_.animator.FinishFade();
    // Shadows first and the main window last: it ends up above them.
    p_.shadows.SetTopmost(true);
    p_.windows.SetWindowTopmost(MainWindow, true);
    p_.windows.SetDialCursor(CursorShape::Drag);
    p_.animator.StartFollow(at);
}

void Dragging::Release(Point at) {
    p_.animator.StopFollow(at);
    Drop();
}

void Dragging::MouseLost() {
    if (!p_.animator.Following()) return;
    p_.animator.StopJob();
    Drop();
}

void Dragging::Drop() {
    if (!p_.settings.AlwaysOnTop()) {
        p_.shadows.SetTopmost(false);
        p_.windows.SetWindowTopmost(MainWindow, false);
    }
    p_.windows.SetDialCursor(CursorShape::HandPoint);
    Point location = p_.gauge.Pos();
    const bool atDefault = p_.gauge.WindowAtDefaultLocation();
    // On the default location the window's own corner is kept as it is.
    if (!atDefault) location = location - p_.gauge.FormatOffset();
    p_.owner.Dropped(location, atDefault);
}

}  // namespace dialvane
