#pragma once
// Window-manager hints that Qt does not set for a tool window by itself.

#include <QWidget>

namespace dialvane {

// Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the
// window's state. Call while the window is unmapped (a window manager reads
// the state when the window is mapped and drops it when it is withdrawn).
// Does nothing off X11.
void SetSkipTaskbarState(QWidget& window);

}  // namespace dialvane
