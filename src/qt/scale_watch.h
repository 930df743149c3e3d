#pragma once
// Tells when the display scale where the dial stands may have changed: the
// X resource database changed (someone ran xrdb, or a settings daemon set
// Xft.dpi: Qt reads it only once, at start), a screen's logical dpi changed,
// or the followed window went to another screen. A burst of such changes is
// told once, from the event loop.

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <functional>

class QScreen;
class QWidget;

namespace dialvane {

class ScaleWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    // Needs a QGuiApplication; `changed` runs after each burst of changes.
    explicit ScaleWatch(std::function<void()> changed);
    ~ScaleWatch() override;
    ScaleWatch(const ScaleWatch&) = delete;
    ScaleWatch& operator=(const ScaleWatch&) = delete;

    // Also tells when `widget`'s window goes to another screen. Its native
    // window may come later: Qt makes it when the widget is first shown, and
    // makes it anew when its flags change.
    void Follow(QWidget* widget);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QScreen* screen);
    void FollowWindowOf(QWidget* widget);
    void Changed() { settle_.start(); }

    QTimer settle_;
    xcb_window_t root_ = XCB_NONE;  // the database's root window; none off X11
};

}  // namespace dialvane
