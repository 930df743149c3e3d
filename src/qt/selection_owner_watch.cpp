// Watching the owner of a selection.

#include "qt/selection_owner_watch.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "qt/x11_connection.h"

namespace dialvane {
namespace {

// Only without XFixes: how often the owner is asked for.
constexpr int PollMs = 500;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

bool SelectionOwned(xcb_connection_t* c, xcb_atom_t selection) {
    const auto cookie = xcb_get_selection_owner(c, selection);
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, cookie, nullptr), &std::free);
    return owner && owner->owner != XCB_NONE;
}

xcb_window_t RootOfScreen(xcb_connection_t* c, int screen) {
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem && i < screen; ++i) xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t(XCB_NONE);
}

// Asks the server for owner changes of `selection`; the event code of its
// notices, or 0 when the server has no XFixes.
uint8_t SelectOwnerChanges(xcb_connection_t* c, xcb_window_t root, xcb_atom_t selection) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present || root == XCB_NONE) return 0;
    // A client states the version it speaks before its first XFixes request.
    const auto cookie = xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, 0);
    ReplyPtr<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, cookie, nullptr), &std::free);
    if (!version) return 0;
    xcb_xfixes_select_selection_input(c, root, selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    return uint8_t(ext->first_event + XCB_XFIXES_SELECTION_NOTIFY);
}

}  // namespace

int ScreenNumber(const std::string& display) {
    const auto colon = display.rfind(':');
    if (colon == std::string::npos) return 0;
    const auto dot = display.find('.', colon);
    if (dot == std::string::npos) return 0;
    return std::atoi(display.c_str() + dot + 1);
}

SelectionOwnerWatch::SelectionOwnerWatch(const std::string& prefix,
                                         std::function<void(bool)> changed)
    : changed_(std::move(changed)) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const char* display = std::getenv("DISPLAY");
    const int screen = ScreenNumber(display ? display : "");
    selection_ = InternAtom(c, prefix + std::to_string(screen));
    if (selection_ == XCB_ATOM_NONE) return;
    notifyEvent_ = SelectOwnerChanges(c, RootOfScreen(c, screen), selection_);
    // Read after asking for changes: an owner that comes between is not missed.
    owned_ = SelectionOwned(c, selection_);
    if (notifyEvent_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering_ = true;
        return;
    }
    QObject::connect(&poll_, &QTimer::timeout, [this] {
        if (xcb_connection_t* c = X11Connection()) Set(SelectionOwned(c, selection_));
    });
    poll_.start(PollMs);
}

SelectionOwnerWatch::~SelectionOwnerWatch() {
    if (filtering_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool SelectionOwnerWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != notifyEvent_) return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != selection_) return false;
    // A destroyed owner window or a closed owner client leaves no owner.
    Set(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
        notify->owner != XCB_NONE);
    // Qt watches the same selection for its own purposes: let it see the event too.
    return false;
}

void SelectionOwnerWatch::Set(bool owned) {
    if (owned == owned_) return;
    owned_ = owned;
    changed_(owned);
}

}  // namespace dialvane
