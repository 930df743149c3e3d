// Task-bar and pager hints on the X11 window state.

#include "x11_window_state.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "x11_connection.h"

namespace dialvane {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// The atoms of a property of type ATOM or CARDINAL; empty when it is not set.
std::vector<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type) {
    const auto cookie = xcb_get_property(c, 0, window, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(
        xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

}  // namespace

QMargins FrameExtents(QWidget& window) {
    xcb_connection_t* c = X11Connection();
    if (!c) return {};
    const xcb_atom_t request = InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = InternAtom(c, "_NET_FRAME_EXTENTS");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Only a window manager that says it answers is waited for.
    const auto supported = Values(c, root, InternAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end()) {
        return {};
    }
    const auto id = xcb_window_t(window.winId());
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    // The window manager answers by setting the property; a round trip each try.
    for (int tries = 0; tries < 50; ++tries) {
        const auto v = Values(c, id, extents, XCB_ATOM_CARDINAL);
        if (v.size() == 4) return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

void SetSkipTaskbarState(QWidget& window) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const auto id = xcb_window_t(window.winId());

    const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> wanted = {InternAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              InternAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE) return;

    // Keep whatever Qt already put there (above, modal, ...).
    std::vector<xcb_atom_t> atoms;
    const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(
        xcb_get_property_reply(c, cookie, nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (xcb_atom_t a : wanted) {
        if (a != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), a) == atoms.end()) {
            atoms.push_back(a);
        }
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    xcb_flush(c);
}

}  // namespace dialvane
