// Changes of the display scale, told once per burst.

#include "qt/scale_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "qt/x11_connection.h"
#include "qt/x_resources.h"

namespace dialvane {
namespace {

// Asks for the root window's property changes, keeping whatever else this
// connection (Qt's) already asked of it.
void SelectPropertyChanges(xcb_connection_t* c, xcb_window_t root) {
    const auto cookie = xcb_get_window_attributes(c, root);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, cookie, nullptr), &std::free);
    if (!attributes || attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

}  // namespace

ScaleWatch::ScaleWatch(std::function<void()> changed) {
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    QObject::connect(&settle_, &QTimer::timeout, &settle_, std::move(changed));
    for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &settle_,
                     [this](QScreen* screen) { Watch(screen); });
    if (xcb_connection_t* c = X11Connection()) {
        root_ = ResourceRoot(c);
        if (root_ == XCB_NONE) return;
        SelectPropertyChanges(c, root_);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

ScaleWatch::~ScaleWatch() {
    if (root_ != XCB_NONE && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void ScaleWatch::Follow(QWidget* widget) {
    widget->installEventFilter(this);
    FollowWindowOf(widget);
}

bool ScaleWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
        FollowWindowOf(static_cast<QWidget*>(watched));
    }
    return false;
}

void ScaleWatch::FollowWindowOf(QWidget* widget) {
    QWindow* window = widget->windowHandle();
    if (!window) return;
    // Once per window, however often it is shown.
    QObject::connect(window, &QWindow::screenChanged, &settle_, qOverload<>(&QTimer::start),
                     Qt::UniqueConnection);
}

void ScaleWatch::Watch(QScreen* screen) {
    // The connection goes with the screen or with this watch, whichever goes first.
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &settle_, [this] { Changed(); });
}

bool ScaleWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (root_ == XCB_NONE || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window == root_ && notify->atom == XCB_ATOM_RESOURCE_MANAGER) Changed();
    // Qt reads other properties of the root window: let it see the event too.
    return false;
}

}  // namespace dialvane
