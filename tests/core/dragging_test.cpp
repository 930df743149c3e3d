// Dragging the gauge, edge snapping, and what a release stores.

#include <gtest/gtest.h>

#include "fake/started_gauge.h"
#include "gauge/snapping.h"

namespace dialvane {
namespace {

using testing::StartedGauge;

std::string File(int format, const char* onTop, Point at) {
    return std::to_string(format) + "\r\n0\r\n" + onTop + "\r\n" + std::to_string(at.X) + "\r\n" +
           std::to_string(at.Y) + "\r\nTRUE\r\n";
}

TEST(Snapping, EachEdgeWithinNinePixelsSticks) {
    const Rect area{0, 0, 1920, 1040};
    const Rect second{1920, 100, 3200, 1124};
    struct Case {
        Rect work;
        Point asked, placed;
    } cases[] = {
        {area, {9, 300}, {0, 300}},
        {area, {10, 300}, {10, 300}},
        {area, {-9, 300}, {0, 300}},
        {area, {-10, 300}, {-10, 300}},
        {area, {400, 9}, {400, 0}},
        {area, {400, 10}, {400, 10}},
        {area, {1761, 300}, {1770, 300}},
        {area, {1760, 300}, {1760, 300}},
        {area, {1779, 300}, {1770, 300}},
        {area, {1780, 300}, {1780, 300}},
        {area, {400, 914}, {400, 923}},
        {area, {400, 913}, {400, 913}},
        {area, {5, 5}, {0, 0}},
        {area, {1765, 930}, {1770, 923}},
        {second, {1925, 108}, {1920, 100}},
        {second, {3045, 1000}, {3050, 1007}},
    };
    for (const auto& c : cases) {
        const Rect window{c.asked.X, c.asked.Y, c.asked.X + 150, c.asked.Y + 117};
        EXPECT_EQ(SnapToWorkArea(window, c.work), c.placed) << c.asked.X << "," << c.asked.Y;
    }
    // Left is checked before right, so on a window near both the right has the last word.
    EXPECT_EQ(SnapToWorkArea({3, 0, 1928, 117}, area), (Point{-5, 0}));
}

TEST(Drag, FollowsThePointerAndSnapsEachStep) {
    StartedGauge g(File(0, "0", {400, 300}));
    g.p.WorkArea = {0, 0, 1920, 1040};
    g.p.Cursor = {450, 350};
    g.form.DialPressed(MouseButton::Left, g.p.Cursor);
    struct Step {
        Point cursor, window;
    } steps[] = {
        {{450, 350}, {400, 300}},   {{500, 390}, {450, 340}},   {{59, 350}, {0, 300}},
        {{60, 350}, {10, 300}},     {{500, 59}, {450, 0}},      {{500, 60}, {450, 10}},
        {{1811, 350}, {1770, 300}}, {{1810, 350}, {1760, 300}}, {{500, 964}, {450, 923}},
        {{500, 963}, {450, 913}},
    };
    for (const auto& s : steps) {
        g.p.Cursor = s.cursor;
        g.Ticks(1);
        EXPECT_EQ(g.Main().Pos, s.window) << s.cursor.X << "," << s.cursor.Y;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Shadow(i).Pos, (s.window - Point{5, 5}));
    }
    EXPECT_TRUE(g.p.Writes.empty());  // following stores nothing
}

// The person's hand runs ahead of the program: the pointer has moved on by
// the time the press is handled, and again between the last tick and the
// release. The gauge keeps the offset it had where the button went down and
// is dropped where the button went up.
TEST(Drag, KeepsThePressOffsetAndDropsWhereTheButtonWentUp) {
    struct Case {
        const char* name;
        int format;
        Point firstMove;  // before the press is handled
        Point lastMove;   // after the last tick, before the button goes up
    } cases[] = {
        {"5 px", 0, {5, 0}, {7, 3}},
        {"20 px", 0, {20, -20}, {-4, 9}},
        {"100 px", 0, {100, 60}, {30, 0}},
        {"100 px, large", 1, {-100, 40}, {0, -11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGauge g(File(c.format, "0", {400, 300}));
        const Point window = g.Main().Pos;
        const Point press{480, 370};
        g.p.Cursor = press + c.firstMove;
        g.form.DialPressed(MouseButton::Left, press);
        g.Ticks(1);
        EXPECT_EQ(g.Main().Pos, window + c.firstMove) << "the first move was lost";
        g.p.Cursor = g.p.Cursor + Point{50, 25};
        g.Ticks(1);
        const Point release = g.p.Cursor + c.lastMove;
        // The pointer goes on moving after the button went up.
        g.p.Cursor = release + Point{40, 40};
        g.form.DialReleased(MouseButton::Left, release);
        const Point dropped = window + (release - press);
        EXPECT_EQ(g.Main().Pos, dropped);
        for (int i = 0; i < (c.format ? 7 : 3); ++i) {
            EXPECT_EQ(g.Shadow(i).Pos, (dropped - Point{5, 5})) << i;
        }
        // The large face's corner stands off the small one's, which is stored.
        const Point offset = FormatOffsetFor(c.format);
        EXPECT_EQ(g.state.Values().Location, dropped - offset);
        EXPECT_EQ(g.SettingsText(), File(c.format, "0", dropped - offset));
        // No tick after the release moves it again.
        g.Ticks(3);
        EXPECT_EQ(g.Main().Pos, dropped);
    }
}

TEST(Drag, EachStepMovesTheGaugeAndItsShadowsInOneCall) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        StartedGauge g(File(format, "0", {400, 300}));
        const Point start = g.Main().Pos;
        g.p.Cursor = {500, 500};
        g.form.DialPressed(MouseButton::Left, g.p.Cursor);
        const auto step = [&](Point at) {
            std::vector<std::string> moved{"main " + std::to_string(at.X) + "," +
                                           std::to_string(at.Y)};
            for (int i = 0; i < (format ? 7 : 3); ++i) {
                moved.push_back("SF" + std::to_string(i) + " " + std::to_string(at.X - 5) + "," +
                                std::to_string(at.Y - 5));
            }
            return moved;
        };
        g.p.Moves.clear();
        g.p.Cursor = {530, 480};
        g.Ticks(1);
        g.p.Cursor = {560, 470};
        g.form.DialReleased(MouseButton::Left, g.p.Cursor);
        EXPECT_EQ(g.p.Moves, (std::vector<std::vector<std::string>>{step(start + Point{30, -20}),
                                                                    step(start + Point{60, -30})}));

        // The glide's steps and its landing as well.
        g.form.ItemChosen(6);
        g.p.Moves.clear();
        g.Ticks(20);
        ASSERT_EQ(g.p.Moves.size(), 20u);
        EXPECT_EQ(g.p.Moves.back(), step(g.Main().Pos));
    }
}

TEST(Drag, LosingTheMouseEndsItAsAReleaseWhereTheGaugeStands) {
    for (const char* onTop : {"0", "1"}) {
        SCOPED_TRACE(onTop);
        StartedGauge g(File(0, onTop, {400, 300}));
        g.p.Cursor = {500, 500};
        g.form.DialPressed(MouseButton::Left, g.p.Cursor);
        g.p.Cursor = {530, 480};
        g.Ticks(1);
        g.p.Cursor = {700, 700};  // on its way to another window
        g.form.DialMouseLost();
        EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
        EXPECT_EQ(g.Main().Pos, (Point{430, 280}));
        EXPECT_EQ(g.p.DialCursor, CursorShape::HandPoint);
        EXPECT_EQ(g.Main().Topmost, std::string(onTop) == "1");
        EXPECT_EQ(g.SettingsText(), File(0, onTop, {430, 280}));
        // The gauge never follows the pointer afterwards.
        g.p.Cursor = {900, 100};
        g.Ticks(5);
        EXPECT_EQ(g.Main().Pos, (Point{430, 280}));
    }
}

TEST(Drag, LosingTheMouseWithoutADragTouchesNothing) {
    StartedGauge g(File(0, "0", {400, 300}));
    g.p.Cursor = {500, 500};
    g.form.DialPressed(MouseButton::Right, g.p.Cursor);
    g.p.WindowCalls.clear();
    g.form.DialMouseLost();
    // A glide runs on: only a drag ends.
    g.form.ItemChosen(6);
    g.Ticks(2);
    g.form.DialMouseLost();
    EXPECT_TRUE(g.p.Timers[TimerId::Animation].Enabled);
    EXPECT_EQ(g.RunningJob(), Job::Glide);
    EXPECT_TRUE(g.p.WindowCalls.empty());
    EXPECT_TRUE(g.p.Writes.empty());
}

TEST(Drag, PressLiftsShadowsThenTheGauge) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        StartedGauge g(File(format, "0", {400, 300}));
        g.p.WindowCalls.clear();
        g.form.DialPressed(MouseButton::Left, g.p.Cursor);
        std::vector<std::string> calls;
        for (int i = 0; i < (format ? 7 : 3); ++i)
            calls.push_back("topmost SF" + std::to_string(i));
        calls.push_back("topmost main");
        EXPECT_EQ(g.p.WindowCalls, calls);
        EXPECT_EQ(g.p.DialCursor, CursorShape::Drag);
        EXPECT_EQ(g.RunningJob(), Job::Follow);
        EXPECT_TRUE(g.p.Timers[TimerId::Animation].Enabled);
        EXPECT_EQ(g.p.Timers[TimerId::Animation].Interval, 15u);
    }
}

TEST(Release, StoresTheLocationAndReevaluatesTheDefaultEntry) {
    struct Case {
        const char* name;
        int format;
        const char* onTop;
        Point start;   // stored at start
        Point moveBy;  // pointer movement during the drag
        Rect work;
        Point stored;
        bool isDefault;
    } cases[] = {
        {"small, moved", 0, "0", {400, 300}, {30, -20}, {0, 0, 1940, 1040}, {430, 280}, false},
        {"large keeps the small-format corner",
         1,
         "0",
         {400, 300},
         {30, -20},
         {0, 0, 1940, 1040},
         {430, 280},
         false},
        {"click without moving", 0, "1", {400, 300}, {0, 0}, {0, 0, 1940, 1040}, {400, 300}, false},
        // Exactly on the default location: the window's own corner, no offset.
        {"on the default location", 1, "0", {0, 0}, {0, 0}, {0, 0, 1940, 1040}, {1707, 20}, true},
        // Where the work area ends at the screen's width the default location
        // lands flush, and a release there is not on the default location.
        {"flush at the right", 0, "0", {0, 0}, {0, 0}, {0, 0, 1920, 1040}, {1770, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGauge g(File(c.format, c.onTop, c.start),
                       [&](testing::FakePlatform& p) { p.WorkArea = c.work; });
        g.p.Cursor = {500, 500};
        g.form.DialPressed(MouseButton::Left, g.p.Cursor);
        g.p.Cursor = g.p.Cursor + c.moveBy;
        g.Ticks(1);
        g.p.WindowCalls.clear();
        g.form.DialReleased(MouseButton::Left, g.p.Cursor);

        EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
        EXPECT_EQ(g.p.DialCursor, CursorShape::HandPoint);
        EXPECT_EQ(g.state.Values().Location, c.stored);
        EXPECT_EQ(g.state.AtDefault(), c.isDefault);
        EXPECT_EQ(g.p.Menu[6].Checked, c.isDefault);
        EXPECT_EQ(g.p.Menu[6].Enabled, !c.isDefault);
        EXPECT_EQ(g.SettingsText(), File(c.format, c.onTop, c.stored));
        const int shades = c.format ? 7 : 3;
        std::vector<std::string> calls;
        if (std::string(c.onTop) == "0") {
            for (int i = 0; i < shades; ++i) calls.push_back("normal SF" + std::to_string(i));
            calls.push_back("normal main");
        }
        EXPECT_EQ(g.p.WindowCalls, calls);
        EXPECT_EQ(g.Main().Topmost, std::string(c.onTop) != "0");
    }
}

// One rule for the "Default location" mark: a gauge started at a place and
// one dropped at that very place are marked alike. The window must stand
// exactly where the default location puts it; a place snapped flush to the
// edge beside it is not it.
TEST(Release, AStartAndADropAtOnePlaceMarkTheDefaultLocationAlike) {
    struct Case {
        const char* name;
        Point stored;
        int workRight;  // 1940: no edge within reach; 1920: snapping
        bool atDefault;
    } const cases[] = {
        {"exactly the default location", {1762, 20}, 1940, true},
        {"one pixel beside it", {1763, 20}, 1940, false},
        {"snapped flush beside it", {1770, 20}, 1920, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGauge g("0\r\n0\r\n0\r\n" + std::to_string(c.stored.X) + "\r\n" +
                           std::to_string(c.stored.Y) + "\r\nTRUE\r\n",
                       [&](testing::FakePlatform& p) {
                           p.WorkArea = {0, 0, c.workRight, 1040};
                       });
        ASSERT_EQ(g.Main().Pos, c.stored);
        EXPECT_EQ(g.p.Menu[6].Checked, c.atDefault) << "at start";
        const Point at = c.stored + Point{60, 60};
        g.p.Cursor = at;
        g.form.DialPressed(MouseButton::Left, at);
        g.form.DialReleased(MouseButton::Left, at);
        EXPECT_EQ(g.Main().Pos, c.stored);
        EXPECT_EQ(g.p.Menu[6].Checked, c.atDefault) << "dropped";
        EXPECT_EQ(g.p.Menu[6].Enabled, !c.atDefault);
    }
}

TEST(Release, RightOpensTheMenuBelowThePointerOtherButtonsNothing) {
    StartedGauge g(File(0, "0", {400, 300}));
    g.p.Cursor = {600, 400};
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
        g.form.DialPressed(b, g.p.Cursor);
    }
    g.form.DialReleased(MouseButton::Middle, g.p.Cursor);
    EXPECT_TRUE(g.p.Popups.empty());
    EXPECT_FALSE(g.p.Timers[TimerId::Animation].Enabled);
    const size_t calls = g.p.WindowCalls.size();

    g.form.DialReleased(MouseButton::Right, g.p.Cursor);
    EXPECT_EQ(g.p.Popups, (std::vector<Point>{{600, 440}}));
    ASSERT_EQ(g.p.WindowCalls.size(), calls + 1);
    EXPECT_EQ(g.p.WindowCalls.back(), "foreground main");
    EXPECT_EQ(g.Main().Pos, (Point{400, 300}));
    EXPECT_TRUE(g.p.Writes.empty());
    // Remembered there: a command that took the foreground opens it there again.
    g.form.ItemChosen(StartWithSystemItem);
    EXPECT_EQ(g.p.Popups.back(), (Point{600, 440}));
}

TEST(Placement, StoredLocationsNearAnEdgeAreSnappedButKept) {
    StartedGauge g(File(0, "0", {5, 1030 - 117 + 4}), [](testing::FakePlatform& p) {
        p.WorkArea = {0, 0, 1920, 1040};
    });
    EXPECT_EQ(g.Main().Pos, (Point{0, 923}));
    EXPECT_EQ(g.state.Values().Location, (Point{5, 917}));
    EXPECT_EQ(g.Shadow(0).Pos, (Point{-5, 918}));
}

}  // namespace
}  // namespace dialvane
