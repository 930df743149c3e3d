#pragma once
// The X server connection that Qt opened, and atom names on it.

#include <xcb/xcb.h>

#include <string>

namespace dialvane {

// Null off X11 (offscreen, Wayland without XWayland) and before a QGuiApplication.
xcb_connection_t* X11Connection();

// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t InternAtom(xcb_connection_t* c, const std::string& name);

}  // namespace dialvane
