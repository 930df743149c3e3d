#pragma once
// The X resource database of the display: the text that xrdb and desktop
// settings daemons keep in the RESOURCE_MANAGER property of the first
// screen's root window ("Xft.dpi:\t192" and the like).

#include <xcb/xcb.h>

#include <string>

namespace dialvane {

// The root window that holds the database; XCB_NONE without a screen.
xcb_window_t ResourceRoot(xcb_connection_t* c);

// The database's text; "" off X11 or when nobody has set it.
std::string XResourceDatabase();

}  // namespace dialvane
