// Watching for a compositing manager.

#include "compositor_watch.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace dialvane {
namespace {

// Tells whether a compositing manager runs by asking the X server for the owner of the screen's
// _NET_WM_CM_S selection. The constructor builds the selection's name from DISPLAY and takes a
// first reading without a callback. A timer then repeats the query every 500 ms, and changed_ is
// called only when the answer differs from running_.
constexpr int PollMs = 500;

bool SelectionOwned(const std::string& name) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();
    const auto atomCookie = xcb_intern_atom(c, 1, uint16_t(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, atomCookie, nullptr), &std::free);
    // Only-if-exists: no atom, so nobody ever owned the selection.
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const auto ownerCookie = xcb_get_selection_owner(c, atom->atom);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, ownerCookie, nullptr), &std::free);
    // A null reply, as after a failed request, counts as no owner.
    return owner && owner->owner != XCB_NONE;
}

}  // namespace

int ScreenNumber(const std::string& display) {
    const auto colon = display.rfind(':');
    if (colon == std::string::npos) return 0;
    // Searching from the colon skips dots in the host name: in "a.b:1.2" the dot at 5 is found,
    // not the one at 1, giving 2.
    const auto dot = display.find('.', colon);
    if (dot == std::string::npos) return 0;
    return std::atoi(display.c_str() + dot + 1);
}

CompositorWatch::CompositorWatch(std::function<void(bool)> changed) : changed_(std::move(changed)) {
    const char* display = std::getenv("DISPLAY");
    const std::string selection =
        "_NET_WM_CM_S" + std::to_string(ScreenNumber(display ? display : ""));
    running_ = SelectionOwned(selection);
    QObject::connect(&timer_, &QTimer::timeout, [this, selection] {
        const bool running = SelectionOwned(selection);
        if (running == running_) return;
        // Stored before the call, so that Running() already gives the new state inside the
        // callback.
        running_ = running;
        changed_(running);
    });
    timer_.start(PollMs);
}

}  // namespace dialvane
