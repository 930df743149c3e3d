// The gauge's eight windows: shadows that never take input, shown only with
// a compositor, alpha read back, the dial's mouse reaching the core.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include "qt/qt_gauge_windows.h"
#include "qt/selection_owner_watch.h"
#include "recording_events.h"

namespace dialvane {
namespace {

using testing::RecordingEvents;

// Commands go down by direct calls on windows_, and events come back up through target_ into
// events_, whose log and points the tests compare. What the core asked for is read from getters
// such as WindowVisible, and what the screen shows from the Qt widgets themselves. The two may
// differ while no compositor runs.
class GaugeWindowsTest : public ::testing::Test {
  protected:
    // The recorder is set before a test sends its first event. Shadows are created one by one and
    // titled SF0, SF1 and so on, while the dial needs no such call.
    void SetUp() override {
        target_.Set(&events_);
        for (int i = 0; i < ShadowCount; ++i) {
            windows_.CreateShadowWindow(ShadowWindow(i), "SF" + std::to_string(i));
        }
    }
    // A press or release at (5, 5) of the dial, the screen point `global`.
    void Press(Qt::MouseButton button, QEvent::Type type, QPointF global = {5, 5}) {
        // Qt's set of held buttons describes the state after the event, so a left press carries
        // LeftButton and its release carries NoButton.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(5, 5), global, button, held, Qt::NoModifier);
        // sendEvent delivers before it returns, so the log can be compared right after the call
        // and the event may live on the stack.
        QCoreApplication::sendEvent(&windows_.Dial(), &event);
    }

    // The order matters at teardown: members go in reverse, so windows_ is destroyed while the
    // target it refers to, and the recorder behind that, still exist.
    RecordingEvents events_;
    EventTarget target_;
    QtGaugeWindows windows_{target_};
};

TEST_F(GaugeWindowsTest, ShadowsAreNamedToolWindowsThatLetClicksThrough) {
    for (int i = 0; i < ShadowCount; ++i) {
        GaugeWindow* shadow = windows_.Window(ShadowWindow(i));
        // Stops the test here on null, because the lines below dereference the pointer.
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->windowTitle().toStdString(), "SF" + std::to_string(i));
        const Qt::WindowFlags f = shadow->windowFlags();
        EXPECT_TRUE(f & Qt::WindowTransparentForInput);
        EXPECT_TRUE(f & Qt::WindowDoesNotAcceptFocus);
        // Popup and tool types contain the bit of Qt::Window as well, so a plain bit test would
        // accept them. Masking and comparing lets only an ordinary top-level window pass.
        EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Window);
        EXPECT_FALSE(shadow->isVisible());
        EXPECT_EQ(windows_.WindowAlpha(ShadowWindow(i)), 255);
    }
    EXPECT_FALSE(windows_.Dial().windowFlags() & Qt::WindowTransparentForInput);
    // An id that has no window gives null, so a caller with an unchecked id must test the result.
    EXPECT_EQ(windows_.Window(8), nullptr);
}

TEST_F(GaugeWindowsTest, ShadowsWaitForACompositor) {
    // Sets the state explicitly, so that the result does not depend on the desktop the test runs
    // under.
    windows_.SetCompositorRunning(false);
    const WindowId first = ShadowWindow(0);
    const WindowId last = ShadowWindow(6);
    windows_.SetWindowVisible(first, true);
    // The core sees what it asked for; the screen sees nothing yet.
    EXPECT_TRUE(windows_.WindowVisible(first));
    EXPECT_FALSE(windows_.Window(first)->isVisible());

    // The remembered request takes effect by itself when a compositor appears; the core does not
    // ask again.
    windows_.SetCompositorRunning(true);
    EXPECT_TRUE(windows_.Window(first)->isVisible());
    EXPECT_FALSE(windows_.Window(last)->isVisible()) << "a shadow the core did not ask for";

    windows_.SetWindowVisible(last, true);
    EXPECT_TRUE(windows_.Window(last)->isVisible());
    // Losing the compositor hides both shadows but keeps their requests.
    windows_.SetCompositorRunning(false);
    EXPECT_FALSE(windows_.Window(first)->isVisible());
    EXPECT_FALSE(windows_.Window(last)->isVisible());
    EXPECT_TRUE(windows_.WindowVisible(last));

    // A request withdrawn while nothing can be shown must count too: when the compositor returns,
    // only the last shadow comes back.
    windows_.SetWindowVisible(first, false);
    windows_.SetCompositorRunning(true);
    EXPECT_FALSE(windows_.Window(first)->isVisible());
    EXPECT_TRUE(windows_.Window(last)->isVisible());
}

TEST_F(GaugeWindowsTest, TheDialShowsWithoutACompositor) {
    windows_.SetCompositorRunning(false);
    EXPECT_FALSE(windows_.WindowVisible(MainWindow));
    windows_.SetWindowVisible(MainWindow, true);
    EXPECT_TRUE(windows_.WindowVisible(MainWindow));
    EXPECT_TRUE(windows_.Dial().isVisible());
    windows_.SetWindowVisible(MainWindow, false);
    EXPECT_FALSE(windows_.Dial().isVisible());
}

TEST_F(GaugeWindowsTest, AlphaReadsBackAsSet) {
    // Covers both ends of the range and small values in between. Alpha kept as a fraction and cut
    // instead of rounded could come back one too low.
    for (int alpha : {255, 204, 153, 102, 51, 70, 14, 2, 1, 0}) {
        windows_.SetWindowAlpha(ShadowWindow(3), uint8_t(alpha));
        EXPECT_EQ(windows_.WindowAlpha(ShadowWindow(3)), alpha);
    }
}

TEST_F(GaugeWindowsTest, MovesAndSizes) {
    // Nothing has been shown yet, so positions and sizes must hold for hidden windows too.
    windows_.MoveWindow(MainWindow, 300, 40);
    windows_.ResizeWindow(MainWindow, 205, 160);
    windows_.MoveWindow(ShadowWindow(2), 295, 35);
    EXPECT_EQ(windows_.WindowPos(MainWindow), (Point{300, 40}));
    EXPECT_EQ(windows_.WindowPos(ShadowWindow(2)), (Point{295, 35}));
    EXPECT_EQ(windows_.Dial().size(), QSize(205, 160));

    // Shown and hidden windows in one step.
    windows_.SetCompositorRunning(true);
    windows_.SetWindowVisible(MainWindow, true);
    windows_.SetWindowVisible(ShadowWindow(0), true);
    // The first two windows are visible and the third is hidden, and all must report their new
    // places after the one call.
    const WindowPlace places[] = {
        {MainWindow, {410, 220}}, {ShadowWindow(0), {405, 215}}, {ShadowWindow(1), {405, 215}}};
    windows_.MoveWindows(places);
    for (const WindowPlace& place : places) EXPECT_EQ(windows_.WindowPos(place.Window), place.Pos);
    EXPECT_EQ(windows_.WindowPos(ShadowWindow(2)), (Point{295, 35})) << "not asked to move";
}

TEST_F(GaugeWindowsTest, TheDialsButtonsReachTheCore) {
    Press(Qt::LeftButton, QEvent::MouseButtonPress);
    Press(Qt::LeftButton, QEvent::MouseButtonRelease);
    Press(Qt::RightButton, QEvent::MouseButtonPress);
    Press(Qt::RightButton, QEvent::MouseButtonRelease);
    Press(Qt::MiddleButton, QEvent::MouseButtonRelease);
    // The back button adds nothing to the log, so six events leave five entries. The middle
    // release before it counts without a press.
    Press(Qt::BackButton, QEvent::MouseButtonPress);
    EXPECT_EQ(events_.log, (std::vector<std::string>{"down left", "up left", "down right",
                                                     "up right", "up middle"}));
}

TEST_F(GaugeWindowsTest, PressesAndReleasesCarryTheirScreenPoints) {
    Press(Qt::LeftButton, QEvent::MouseButtonPress, {405, 310});
    Press(Qt::LeftButton, QEvent::MouseButtonRelease, {530, 290});
    Press(Qt::RightButton, QEvent::MouseButtonRelease, {-20, 7});
    // Each event has the same local point (5, 5), so these values can only come from the global
    // position. Coordinates may be negative, as on a screen left of the primary one.
    EXPECT_EQ(events_.points, (std::vector<Point>{{405, 310}, {530, 290}, {-20, 7}}));
}

// What takes the mouse from a press on the dial: the release of that press
// never comes, so the core hears that the mouse is gone, once.
TEST_F(GaugeWindowsTest, LosingTheMouseWhileAButtonIsHeldReachesTheCore) {
    const QEvent::Type takers[] = {QEvent::WindowBlocked, QEvent::UngrabMouse, QEvent::Hide};
    for (QEvent::Type taker : takers) {
        SCOPED_TRACE(int(taker));
        // The windows live on through all three rounds. If a loss left the button marked as held,
        // the next round's first event would log an extra "lost".
        events_.log.clear();
        QEvent lost(taker);
        // Nothing held: nothing to lose.
        QCoreApplication::sendEvent(&windows_.Dial(), &lost);
        Press(Qt::LeftButton, QEvent::MouseButtonPress);
        Press(Qt::LeftButton, QEvent::MouseButtonRelease);
        QCoreApplication::sendEvent(&windows_.Dial(), &lost);
        Press(Qt::LeftButton, QEvent::MouseButtonPress);
        QCoreApplication::sendEvent(&windows_.Dial(), &lost);
        // The second loss finds no button held any more and must stay silent.
        QCoreApplication::sendEvent(&windows_.Dial(), &lost);
        EXPECT_EQ(events_.log,
                  (std::vector<std::string>{"down left", "up left", "down left", "lost"}));
    }
}

TEST_F(GaugeWindowsTest, AModalBoxTakesTheMouseFromTheDial) {
    // Qt itself has to send the events here, so the dial must be really on screen when the modal
    // box opens.
    windows_.SetWindowVisible(MainWindow, true);
    Press(Qt::LeftButton, QEvent::MouseButtonPress);
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    EXPECT_EQ(events_.log, (std::vector<std::string>{"down left", "lost"}));
    box.hide();
}

TEST_F(GaugeWindowsTest, CursorFollowsTheDrag) {
    windows_.SetDialCursor(CursorShape::Drag);
    EXPECT_EQ(windows_.Dial().cursor().shape(), Qt::DragMoveCursor);
    windows_.SetDialCursor(CursorShape::HandPoint);
    EXPECT_EQ(windows_.Dial().cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(GaugeWindowsTest, TopmostForShadowsInPlace) {
    windows_.SetCompositorRunning(true);
    windows_.SetWindowVisible(ShadowWindow(1), true);
    GaugeWindow& shadow = *windows_.Window(ShadowWindow(1));
    // The native window exists only once the widget has been shown, hence the steps above.
    QWindow* native = shadow.windowHandle();
    ASSERT_NE(native, nullptr);
    windows_.SetWindowTopmost(ShadowWindow(1), true);
    EXPECT_TRUE(shadow.Topmost());
    EXPECT_FALSE(windows_.Window(ShadowWindow(2))->Topmost());
    EXPECT_TRUE(native->flags() & Qt::WindowTransparentForInput);
    windows_.SetWindowTopmost(ShadowWindow(1), false);
    // The same native window must still be there: changing flags through the widget would hide it
    // and could recreate it, which shows as a flicker.
    EXPECT_EQ(shadow.windowHandle(), native);
    EXPECT_FALSE(shadow.Topmost());
}

TEST(ScreenNumberTest, ReadsTheScreenOfADisplayName) {
    // The screen is the number after the dot that follows the display number, so "host:10.1" gives
    // 1, not 10. Colons inside a bracketed host do not count, and a name without a screen part
    // gives 0.
    const std::pair<const char*, int> cases[] = {{":0", 0},        {":1.2", 2}, {"host:10.1", 1},
                                                 {"[::1]:0.3", 3}, {"", 0},     {"junk", 0}};
    for (auto [display, screen] : cases) EXPECT_EQ(ScreenNumber(display), screen) << display;
}

}  // namespace
}  // namespace dialvane
