// Task-bar and pager hints on the X11 window state, and what the window
// manager makes of a requested place.

#include "qt/x11_window_state.h"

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

#include "qt/x11_connection.h"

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

// Writes the atoms of a property of type ATOM.
void WriteAtoms(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                const std::vector<uint32_t>& atoms) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    xcb_flush(c);
}

// A request to the window manager about `window`: a client message of
// `type` with `data`, sent to the root window, where EWMH window managers
// listen for such requests.
void SendToWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                         std::array<uint32_t, 5> data = {}) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = type;
    std::copy(data.begin(), data.end(), ask.data.data32);
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
}

// The state property and the states that keep a window off the task bar.
struct States {
    xcb_atom_t state, skipTaskbar, skipPager, above;
};

// Asked for once: the program keeps one connection, and a drag changes the
// above state of every window twice.
const States& StatesOn(xcb_connection_t* c) {
    static const States states = {
        InternAtom(c, "_NET_WM_STATE"), InternAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
        InternAtom(c, "_NET_WM_STATE_SKIP_PAGER"), InternAtom(c, "_NET_WM_STATE_ABOVE")};
    return states;
}

struct KnownWindowManager {
    std::string_view name;
    WindowManagerQuirks quirks;
};

// Window managers that differ from what the gauge expects of one.
constexpr KnownWindowManager Known[] = {
    // sway and the other compositors on wlroots, through XWayland: every
    // managed window is centred and kept there, and only pixel alpha blends.
    {"wlroots wm", {.ignoresRequestedPlaces = true, .ignoresOpacityProperty = true}},
    // KDE on X11 and on Wayland.
    {"KWin", {.hidesInactiveUtilityWindows = true, .marksUnactivatedWindows = true}},
};

}  // namespace

std::string WindowManagerName() {
    xcb_connection_t* c = X11Connection();
    if (!c) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = InternAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto windows = Values(c, root, check, XCB_ATOM_WINDOW);
    if (windows.empty()) return {};
    const auto cookie = xcb_get_property(c, 0, windows[0], InternAtom(c, "_NET_WM_NAME"),
                                         InternAtom(c, "UTF8_STRING"), 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(
        xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 8) return {};
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(text, std::size_t(xcb_get_property_value_length(reply.get())));
}

WindowManagerQuirks QuirksOf(std::string_view windowManagerName) {
    for (const KnownWindowManager& known : Known) {
        if (known.name == windowManagerName) return known.quirks;
    }
    return {};
}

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
    SendToWindowManager(c, id, request);
    xcb_flush(c);
    // The window manager answers by setting the property; a round trip each try.
    for (int tries = 0; tries < 50; ++tries) {
        const auto v = Values(c, id, extents, XCB_ATOM_CARDINAL);
        if (v.size() == 4) return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

namespace {

// Puts `atom` first in the atom list `property` of `window` (wanted) or
// takes it out; nothing is written where the list is so already.
void PutAtom(QWidget& window, const char* property, const char* atom, bool wanted) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const xcb_atom_t list = InternAtom(c, property);
    const xcb_atom_t item = InternAtom(c, atom);
    if (list == XCB_ATOM_NONE || item == XCB_ATOM_NONE) return;
    const auto id = xcb_window_t(window.winId());
    std::vector<uint32_t> atoms = Values(c, id, list, XCB_ATOM_ATOM);
    const auto at = std::find(atoms.begin(), atoms.end(), item);
    if ((at != atoms.end()) == wanted) return;
    if (wanted) {
        atoms.insert(atoms.begin(), item);
    } else {
        atoms.erase(at);
    }
    WriteAtoms(c, id, list, atoms);
}

}  // namespace

void AddUtilityType(QWidget& window) {
    PutAtom(window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY", true);
}

void DropTakeFocus(QWidget& window) {
    PutAtom(window, "WM_PROTOCOLS", "WM_TAKE_FOCUS", false);
}

namespace {

// _NET_RESTACK_WINDOW: `window` above or below `sibling` (or all others with
// none), asked for by an application (1) or for a direct action of the
// person (2).
void RequestRestack(QWidget& window, QWidget* sibling, uint32_t mode, uint32_t source) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const xcb_atom_t restack = InternAtom(c, "_NET_RESTACK_WINDOW");
    if (restack == XCB_ATOM_NONE) return;
    const xcb_window_t above =
        sibling ? xcb_window_t(sibling->winId()) : xcb_window_t(XCB_WINDOW_NONE);
    SendToWindowManager(c, xcb_window_t(window.winId()), restack, {source, above, mode});
    xcb_flush(c);
}

}  // namespace

void RequestStackBelow(QWidget& window, QWidget& sibling) {
    RequestRestack(window, &sibling, XCB_STACK_MODE_BELOW, 1);
}

void RequestRaiseForUser(QWidget& window) {
    RequestRestack(window, nullptr, XCB_STACK_MODE_ABOVE, 2);
}

void SetOffTaskbarState(QWidget& window, bool above) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const States& s = StatesOn(c);
    if (s.state == XCB_ATOM_NONE) return;
    const auto id = xcb_window_t(window.winId());

    // Keep whatever Qt or others already put there (modal, ...).
    std::vector<uint32_t> atoms = Values(c, id, s.state, XCB_ATOM_ATOM);
    const auto put = [&](xcb_atom_t a, bool wanted) {
        if (a == XCB_ATOM_NONE) return;
        const auto at = std::find(atoms.begin(), atoms.end(), a);
        if (wanted && at == atoms.end()) atoms.push_back(a);
        if (!wanted && at != atoms.end()) atoms.erase(at);
    };
    put(s.skipTaskbar, true);
    put(s.skipPager, true);
    put(s.above, above);
    WriteAtoms(c, id, s.state, atoms);
}

void RequestOffTaskbarState(QWidget& window, bool above) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const States& s = StatesOn(c);
    if (s.state == XCB_ATOM_NONE) return;
    const auto id = xcb_window_t(window.winId());
    // The window manager's request: action, up to two states, and 1 for "from
    // an application".
    const auto request = [&](uint32_t action, xcb_atom_t first, xcb_atom_t second) {
        SendToWindowManager(c, id, s.state, {action, first, second, 1});
    };
    constexpr uint32_t Remove = 0, Add = 1;
    request(Add, s.skipTaskbar, s.skipPager);
    request(above ? Add : Remove, s.above, XCB_ATOM_NONE);
    xcb_flush(c);
}

}  // namespace dialvane
