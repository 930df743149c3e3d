#pragma once
// Tells when the screens change: a screen added or removed, another primary
// screen, or a screen's geometry or available geometry (its work area, when
// a panel comes, goes or moves) changed. A burst of such signals is told
// once, from the event loop, after Qt has settled its list of screens.

#include <QTimer>
#include <functional>

class QScreen;

namespace dialvane {

class ScreenWatch {
  public:
    // Needs a QGuiApplication; `changed` runs after each burst of changes.
    explicit ScreenWatch(std::function<void()> changed);
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

  private:
    void Watch(QScreen* screen);
    void Changed() { settle_.start(); }

    QTimer settle_;
};

}  // namespace dialvane
