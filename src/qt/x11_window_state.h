#pragma once
// Window-manager hints that Qt does not set for a tool window by itself.

#include <QMargins>
#include <QWidget>

namespace dialvane {

// Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the
// window's state. Call while the window is unmapped (a window manager reads
// the state when the window is mapped and drops it when it is withdrawn).
// Does nothing off X11.
void SetSkipTaskbarState(QWidget& window);

// The frame that the window manager will put around the (still unmapped)
// window: left, top, right, bottom. Asked for with _NET_REQUEST_FRAME_EXTENTS
// and waited for briefly; zero where no window manager answers (nothing then
// frames the window) and off X11.
QMargins FrameExtents(QWidget& window);

}  // namespace dialvane
