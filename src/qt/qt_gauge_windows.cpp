// The gauge's windows: the dial, the shadow rings, their stacking and the
// compositor rule for the shadows.

#include "qt/qt_gauge_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "qt/x11_connection.h"

namespace dialvane {
namespace {

MouseButton Button(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        default:
            return MouseButton::Middle;
    }
}

// Long enough for a few frames of the compositor and XWayland.
constexpr int RemapDelayMs = 200;

}  // namespace

QtGaugeWindows::QtGaugeWindows(const EventTarget& events)
    : events_(events),
      watch_(CompositorSelection, [this](bool running) { SetCompositorRunning(running); }),
      quirks_(QuirksOf(WindowManagerName())),
      pixels_(!watch_.Owned()                  ? GaugeWindow::Pixels::Opaque
              : quirks_.ignoresOpacityProperty ? GaugeWindow::Pixels::AlphaTimesOpacity
                                               : GaugeWindow::Pixels::Alpha),
      management_(quirks_.ignoresRequestedPlaces        ? GaugeWindow::Management::Unmanaged
                  : quirks_.hidesInactiveUtilityWindows ? GaugeWindow::Management::Normal
                                                        : GaugeWindow::Management::Utility),
      activation_(quirks_.marksUnactivatedWindows ? GaugeWindow::Activation::EventTime
                                                  : GaugeWindow::Activation::Quiet) {
    windows_[MainWindow] =
        std::make_unique<GaugeWindow>(GaugeWindow::Input::Mouse, pixels_, management_, activation_);
    windows_[MainWindow]->setWindowTitle(QStringLiteral("Dialvane"));
    windows_[MainWindow]->SetMouseHandler(
        [this](Qt::MouseButton qtButton, bool pressed, QPoint global) {
            // Only left, right and middle are buttons of the dial.
            if (qtButton != Qt::LeftButton && qtButton != Qt::RightButton &&
                qtButton != Qt::MiddleButton) {
                return;
            }
            const MouseButton button = Button(qtButton);
            const Point at{global.x(), global.y()};
            // A left press drags the gauge: where the compositor keeps no
            // grab for it, the dial spreads under the pointer meanwhile.
            const bool drag =
                qtButton == Qt::LeftButton && management_ == GaugeWindow::Management::Unmanaged;
            if (drag && pressed) Dial().Spread(DesktopArea());
            events_.Send([&](Events& e) {
                if (pressed) {
                    e.OnDialMouseDown(button, at);
                } else {
                    e.OnDialMouseUp(button, at);
                }
            });
            if (drag && !pressed) Dial().Gather();
        });
    windows_[MainWindow]->SetMouseLostHandler([this] {
        events_.Send([](Events& e) { e.OnDialMouseLost(); });
        Dial().Gather();
    });
    compositor_ = watch_.Owned();
    remap_.setSingleShot(true);
    remap_.setInterval(RemapDelayMs);
    QObject::connect(&remap_, &QTimer::timeout, [this] { MapDialAgain(); });
}

GaugeWindow* QtGaugeWindows::Window(WindowId window) const {
    if (window < 0 || window >= Count) return nullptr;
    return windows_[std::size_t(window)].get();
}

GaugeWindow& QtGaugeWindows::At(WindowId window) {
    GaugeWindow* w = Window(window);
    if (!w) throw std::logic_error("no gauge window " + std::to_string(window));
    return *w;
}

void QtGaugeWindows::CreateShadowWindow(WindowId window, const std::string& name) {
    if (window < ShadowWindow(0) || window >= Count) {
        throw std::logic_error("no shadow window " + std::to_string(window));
    }
    auto shadow = std::make_unique<GaugeWindow>(GaugeWindow::Input::PassThrough, pixels_,
                                                management_, activation_);
    shadow->setObjectName(QString::fromStdString(name));
    shadow->setWindowTitle(QString::fromStdString(name));
    windows_[std::size_t(window)] = std::move(shadow);
    wanted_[std::size_t(window)] = false;
}

void QtGaugeWindows::SetCompositorRunning(bool running) {
    compositor_ = running;
    for (WindowId w = ShadowWindow(0); w < Count; ++w) {
        if (windows_[std::size_t(w)]) ApplyVisibility(w);
    }
}

void QtGaugeWindows::ApplyVisibility(WindowId window) {
    GaugeWindow& w = At(window);
    const bool show = wanted_[std::size_t(window)] && (window == MainWindow || compositor_);
    if (show == w.isVisible()) return;
    w.setVisible(show);
    // A newly mapped shadow lands on top of its layer: put the dial back above it.
    if (show && window != MainWindow) RaiseDial();
}

template <typename Call>
void QtGaugeWindows::ForEachShownShadow(Call&& call) {
    for (int i = 0; i < ShadowCount; ++i) {
        GaugeWindow* shadow = windows_[std::size_t(ShadowWindow(i))].get();
        if (shadow && shadow->isVisible()) call(*shadow);
    }
}

void QtGaugeWindows::KeepDialAboveShadows() {
    if (!quirks_.marksUnactivatedWindows) {
        Dial().raise();
        return;
    }
    // A plain raise that focus stealing prevention turns down marks the dial
    // as demanding attention; a shadow put right below the dial is not
    // weighed at all.
    GaugeWindow& dial = Dial();
    if (dial.isVisible()) ForEachShownShadow([&](GaugeWindow& s) { RequestStackBelow(s, dial); });
}

void QtGaugeWindows::Raise(GaugeWindow& window) {
    if (quirks_.marksUnactivatedWindows) {
        RequestRaiseForUser(window);
    } else {
        window.raise();
    }
}

void QtGaugeWindows::RaiseDial() {
    KeepDialAboveShadows();
    // A compositor that draws unmanaged windows in the order they appeared
    // (sway) ignores the stacking order. A window appears there with its
    // first frame after the map, so the dial is mapped anew once the
    // shadows' frames are surely in.
    if (management_ == GaugeWindow::Management::Unmanaged) remap_.start();
}

void QtGaugeWindows::MapDialAgain() {
    GaugeWindow& dial = Dial();
    xcb_connection_t* c = X11Connection();
    if (!c || !dial.isVisible()) return;
    const auto id = xcb_window_t(dial.winId());
    xcb_unmap_window(c, id);
    xcb_map_window(c, id);
    xcb_flush(c);
}

QRect QtGaugeWindows::DesktopArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

Point QtGaugeWindows::WindowPos(WindowId window) {
    const QPoint p = At(window).Place();
    return {p.x(), p.y()};
}

void QtGaugeWindows::MoveWindow(WindowId window, int left, int top) {
    At(window).MoveTo({left, top});
}

void QtGaugeWindows::MoveWindows(std::span<const WindowPlace> places) {
    SendMovesTogether(places);
    // Qt's own requests follow, each flushed on its own: they find every
    // window where it already is.
    for (const WindowPlace& place : places) MoveWindow(place.Window, place.Pos.X, place.Pos.Y);
}

void QtGaugeWindows::SendMovesTogether(std::span<const WindowPlace> places) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    struct Request {
        xcb_window_t window;
        int32_t x, y;
    };
    std::vector<Request> requests;
    for (const WindowPlace& place : places) {
        GaugeWindow& w = At(place.Window);
        // A window not on the screen moves with Qt alone.
        if (!w.isVisible() || !w.testAttribute(Qt::WA_WState_Created) || w.Spreading()) continue;
        // Scaled, Qt maps its places to the server's pixels itself.
        if (w.devicePixelRatioF() != 1.0) return;
        requests.push_back({xcb_window_t(w.winId()), place.Pos.X, place.Pos.Y});
    }
    if (requests.size() < 2) return;
    for (const Request& r : requests) {
        const uint32_t values[] = {uint32_t(r.x), uint32_t(r.y)};
        xcb_configure_window(c, r.window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    }
    xcb_flush(c);
}

void QtGaugeWindows::ResizeWindow(WindowId window, int width, int height) {
    At(window).ResizeTo({width, height});
}

uint8_t QtGaugeWindows::WindowAlpha(WindowId window) {
    return uint8_t(std::lround(At(window).windowOpacity() * 255.0));
}

void QtGaugeWindows::SetWindowAlpha(WindowId window, uint8_t alpha) {
    At(window).SetAlpha(alpha);
}

void QtGaugeWindows::SetWindowTopmost(WindowId window, bool topmost) {
    At(window).SetTopmost(topmost);
    // The window manager restacks a window whose layer changed: the dial
    // stays above its shadows.
    KeepDialAboveShadows();
}

bool QtGaugeWindows::WindowVisible(WindowId window) {
    if (window == MainWindow) return Dial().isVisible();
    At(window);
    return wanted_[std::size_t(window)];
}

void QtGaugeWindows::SetWindowVisible(WindowId window, bool visible) {
    At(window);
    wanted_[std::size_t(window)] = visible;
    ApplyVisibility(window);
}

void QtGaugeWindows::BringToForeground(WindowId window) {
    GaugeWindow& w = At(window);
    w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    // The dial's shadows come along, first, so that it lands above them and
    // they above whatever covered the gauge.
    if (window == MainWindow) ForEachShownShadow([&](GaugeWindow& shadow) { Raise(shadow); });
    // Raised only: the gauge never takes the focus, so Qt refuses to activate it.
    Raise(w);
}

void QtGaugeWindows::SetWindowPicture(WindowId window, const PixelBuffer& picture) {
    At(window).SetPicture(picture);
}

void QtGaugeWindows::SetDialVisible(bool visible) {
    Dial().SetPictureVisible(visible);
}

void QtGaugeWindows::SetDialCursor(CursorShape cursor) {
    Dial().setCursor(cursor == CursorShape::HandPoint ? Qt::PointingHandCursor
                                                      : Qt::DragMoveCursor);
}

}  // namespace dialvane
