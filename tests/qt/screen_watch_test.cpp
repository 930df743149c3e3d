// Screen changes reach the core once per burst, from the event loop.

#include "qt/screen_watch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

namespace dialvane {
namespace {

// Runs the event loop for `ms` milliseconds.
void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(ScreenWatchTest, EachBurstOfChangesIsToldOnceAfterQtHasHandledIt) {
    int told = 0;
    ScreenWatch watch([&] { ++told; });
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    RunFor(20);
    EXPECT_EQ(told, 0) << "told without a change";

    // A panel came: the work area shrank, and with it the geometry signals.
    emit screen->availableGeometryChanged(screen->availableGeometry());
    emit screen->geometryChanged(screen->geometry());
    EXPECT_EQ(told, 0) << "told inside the signal, before Qt has settled";
    RunFor(50);
    EXPECT_EQ(told, 1);

    emit qGuiApp->primaryScreenChanged(screen);
    RunFor(50);
    EXPECT_EQ(told, 2);
}

TEST(ScreenWatchTest, NothingIsToldOnceTheWatchIsGone) {
    int told = 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    {
        ScreenWatch watch([&] { ++told; });
        emit screen->availableGeometryChanged(screen->availableGeometry());
    }
    emit screen->geometryChanged(screen->geometry());
    RunFor(50);
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace dialvane
