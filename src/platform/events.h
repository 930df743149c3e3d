#pragma once
// What the platform reports back into the core. Every handler passes through
// the one guard: what the core throws is shown, the rest of that handler is
// skipped and the program goes on.

#include "platform/launcher.h"
#include "types/point.h"

namespace dialvane {

enum class TimerId {
    Sampling,   // the gauge's readings and frames
    Refresh,    // the process accounting, once a second
    Animation,  // the animator's jobs
};

enum class MouseButton { Left, Right, Middle };

// Mouse messages over the tray icon, as the shell reports them.
enum class TrayMouse { LeftDown, RightDown, LeftDoubleClick, Other };

class Events {
  public:
    virtual ~Events() = default;
    virtual void OnTimer(TimerId timer) = 0;
    // Press and release on the dial; `at` is where the pointer was on the
    // screen when the button went down or up, which may lie behind where it
    // is by the time the event is handled. From a left press to its release
    // the platform keeps the mouse captured, so the release arrives wherever
    // the pointer is.
    virtual void OnDialMouseDown(MouseButton button, Point at) = 0;
    virtual void OnDialMouseUp(MouseButton button, Point at) = 0;
    // The dial lost the mouse while a button pressed on it was held: another
    // window took the capture (a box, a menu, a grab), or the dial went away.
    // No release for that press follows.
    virtual void OnDialMouseLost() = 0;
    virtual void OnTrayMouse(TrayMouse mouse) = 0;
    // A top-level entry of the popup menu was chosen, or its submenu is about
    // to open (the core rebuilds the submenu then).
    virtual void OnMenuItemClick(int item) = 0;
    // Sub-item `subItem` of the entry `item` was chosen.
    virtual void OnSubItemClick(int item, int subItem) = 0;
    // A monitor came or went, or the size or work area of one changed.
    virtual void OnScreensChanged() = 0;
    // The display scale where the dial stands may have changed: it moved to
    // a monitor of another scale, or the desktop's scale changed
    // (Screen::ScaleOf tells the new one).
    virtual void OnScaleChanged() = 0;
    // The program was started again while this copy runs: the later start
    // has ended without a gauge of its own.
    virtual void OnAnotherStart() = 0;
    // A notification area came or went: whether the tray icon can be reached
    // (TrayIcon::TrayIconReachable) may have changed.
    virtual void OnTrayReachabilityChanged() = 0;
    // The task manager that Launcher::ShowTaskManager started ended with an
    // error just after its start.
    virtual void OnTaskManagerFailed(const ProgramEnd& end) = 0;
};

}  // namespace dialvane
