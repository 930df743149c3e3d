#pragma once
// Where a tray icon was clicked, as a StatusNotifierItem host says it. The
// host's Activate(x, y), SecondaryActivate(x, y) and ContextMenu(x, y) calls
// reach Qt's own item, which drops the point: a spy on QtDBus's incoming
// calls keeps it. On Wayland the point is all there is: the pointer's place
// that XWayland knows is where it last touched an X window.

#include <optional>
#include <vector>

#include "types/point.h"

namespace dialvane {

// Starts the spy, once per program; call it before the tray icon is shown.
void WatchTrayCalls();
// The point of the last tray call seen since the last take, then forgotten.
std::optional<Point> TakeTrayCallPoint();

// A screen and its work area (the screen less its panels).
struct ScreenArea {
    Rect screen;
    Rect work;
};

// Where to open the menu for a tray click that the host placed at `said`:
// there when it lies on a panel of a screen (the tray is on one). Some hosts
// send the point on the icon itself instead (waybar 0.9), small numbers near
// the top-left corner, and others 0,0: then at the corner of the work area
// of the first screen with a panel, on the panel's side and to the right,
// where trays sit. nullopt where no screen has a panel: the pointer's place
// is all there is.
std::optional<Point> TrayMenuPoint(Point said, const std::vector<ScreenArea>& screens);

}  // namespace dialvane
