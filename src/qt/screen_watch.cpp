// Screen changes, told once per burst.

#include "qt/screen_watch.h"

#include <QGuiApplication>
#include <QScreen>

namespace dialvane {

ScreenWatch::ScreenWatch(std::function<void()> changed) {
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    QObject::connect(&settle_, &QTimer::timeout, &settle_, std::move(changed));
    for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &settle_, [this](QScreen* screen) {
        Watch(screen);
        Changed();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &settle_, [this] { Changed(); });
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &settle_,
                     [this] { Changed(); });
}

void ScreenWatch::Watch(QScreen* screen) {
    // The connections go with the screen or with this watch, whichever goes first.
    QObject::connect(screen, &QScreen::geometryChanged, &settle_, [this] { Changed(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &settle_, [this] { Changed(); });
}

}  // namespace dialvane
