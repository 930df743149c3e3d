// Keeping the gauge within reach: the rule on the face and a work area, the
// start from any stored location, the screens changing, the "Default
// location" entry that follows where the gauge really stands, and location
// arithmetic that holds for every stored number.

#include "gauge/reach.h"

#include <gtest/gtest.h>

#include <climits>

#include "fake/started_gauge.h"
#include "gauge/bmp.h"
#include "gauge/snapping.h"
#include "shell/app.h"

namespace dialvane {
namespace {

using testing::StartedGauge;

// INT32_MIN has no positive counterpart in 32 bits, so the farthest location whose coordinates sum
// to 0 is written {-Max, Max} in the tests below, not {Min, Max}, which sums to -1.
constexpr int32_t Min = INT32_MIN;
constexpr int32_t Max = INT32_MAX;

// Builds the whole settings text with only the format and location varying. The tests compare it
// with the saved file as one string, so the line order, the \r\n endings and the final line break
// all have to match what the gauge writes.
std::string File(int format, Point at) {
    return std::to_string(format) + "\r\n0\r\n0\r\n" + std::to_string(at.X) + "\r\n" +
           std::to_string(at.Y) + "\r\nTRUE\r\n";
}

// A face on which every pixel counts as dial, so the expected limits follow from plain arithmetic:
// 138 x 105 pixels, in a window of 150 x 117 once WindowMargin is added.
PixelBuffer PlainFace() {
    PixelBuffer face(FaceSize[0].X, FaceSize[0].Y);
    face.Fill({255, 255, 255, 0});
    return face;
}

// Decodes the fake platform's bitmap for the format, giving a face with see-through corners where
// the shape of the dial decides the outcome, not just the rectangle.
PixelBuffer ArtworkFace(FaceFormat format) {
    testing::FakePlatform p;
    return DecodeBmp(p.FaceBitmap(format));
}

// The rule needs a 20 x 20 square of dial inside the area. With the plain face 138 wide, left =
// -118 leaves columns 118 to 137, exactly 20, and the gauge stays; at -119 only 19 are left and it
// moves in to 0.
TEST(Reach, AGrabbablePartStaysTheRestComesIntoTheWorkArea) {
    const PixelBuffer plain = PlainFace();
    const PixelBuffer small = ArtworkFace(FaceFormat::Small);
    const Rect area{0, 0, 1920, 1040};
    const Rect screen{0, 0, 1920, 1080};  // no task bar
    struct Case {
        const char* what;
        // Refers to one of the two faces above, which therefore have to outlive the table.
        const PixelBuffer& face;
        Rect area;
        // Wider than a Point's coordinates, because a stored number plus a format's offset can
        // leave the 32-bit range, as INT32_MIN - 15 does.
        int64_t left, top;
        // Equal to left and top when the gauge may stay. Otherwise the whole window is brought in,
        // each axis on its own: 1920 - 150 = 1770 and 1040 - 117 = 923. An axis that already fits
        // keeps its number, and the left and top edges win when the area is too small.
        Point placed;
    } cases[] = {
        {"fully on the screen", plain, area, 400, 300, {400, 300}},
        {"20 dial columns left of the edge", plain, area, -118, 300, {-118, 300}},
        {"19 dial columns", plain, area, -119, 300, {0, 300}},
        {"20 dial columns at the right", plain, area, 1900, 300, {1900, 300}},
        {"19 dial columns at the right", plain, area, 1901, 300, {1770, 300}},
        {"20 dial rows at the top", plain, area, 400, -85, {400, -85}},
        {"19 dial rows at the top", plain, area, 400, -86, {400, 0}},
        {"20 dial rows above the task bar", plain, area, 400, 1020, {400, 1020}},
        {"19 dial rows above the task bar", plain, area, 400, 1021, {400, 923}},
        {"only the see-through margin", plain, area, -138, 300, {0, 300}},
        {"under the task bar only", plain, area, 400, 1045, {400, 923}},
        {"far right and below", plain, area, 5000, 5000, {1770, 923}},
        {"far left and above", plain, area, -5000, -5000, {0, 0}},
        {"smallest stored numbers", plain, area, Min, Min, {0, 0}},
        {"largest stored numbers", plain, area, Max, Max, {1770, 923}},
        {"past 32 bits with an offset",
         plain,
         area,
         int64_t(Min) - 15,
         int64_t(Max) + 28,
         {0, 923}},
        {"an area smaller than the window", plain, {0, 0, 100, 80}, 5000, 5000, {0, 0}},
        {"a monitor left of the primary", plain, {-1280, 0, 0, 1024}, -5000, 500, {-1280, 500}},
        // The artwork: the window's corners are see-through, and a square of
        // the dial itself must show.
        {"the corner seen at 1905,1039", small, screen, 1905, 1039, {1770, 963}},
        {"30 x 41 pixels, none a dial square", small, screen, 1890, 1039, {1770, 963}},
        {"the same pixels of a plain face", plain, screen, 1890, 1039, {1890, 1039}},
        {"the processor dial's edge", small, screen, 1870, 1039, {1870, 1039}},
        {"20 face rows, no dial square of 20", small, screen, 1800, 1060, {1770, 963}},
        {"the processor dial left of the edge", small, screen, -100, 500, {-100, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One table row checks both functions: a gauge is moved exactly when no grabbable part
        // shows, so the expected answer of the first follows from the expected place of the
        // second.
        const bool stays = c.placed.X == c.left && c.placed.Y == c.top;
        EXPECT_EQ(ShowsGrabbablePart(c.face, c.left, c.top, c.area), stays);
        EXPECT_EQ(KeepInReach(c.face, c.face.Width() + WindowMargin, c.face.Height() + WindowMargin,
                              c.left, c.top, c.area),
                  c.placed);
    }
}

TEST(Reach, TheLargeArtworkToo) {
    const PixelBuffer large = ArtworkFace(FaceFormat::Large);
    const Rect screen{0, 0, 1920, 1080};
    // The large window's top-left 30 x 40 pixels are see-through.
    EXPECT_FALSE(ShowsGrabbablePart(large, 1890, 1040, screen));
    // Here 70 x 80 pixels of the window are on the screen, enough to reach past the see-through
    // corner to the dial itself.
    EXPECT_TRUE(ShowsGrabbablePart(large, 1850, 1000, screen));
    // The large window is 205 x 160, so coming in fully means 1920 - 205 = 1715 and 1080 - 160 =
    // 920.
    EXPECT_EQ(KeepInReach(large, 205, 160, 1890, 1040, screen), (Point{1715, 920}));
}

// Coordinates are limited to plus or minus 2^30 before the size is added, so the right and bottom
// edges still fit in 32 bits. Ordinary locations such as 400,300 pass through unchanged.
TEST(Reach, EdgeArithmeticHoldsForAnyNumber) {
    const Rect area{0, 0, 1920, 1040};
    struct Case {
        int64_t left, top;
        Rect within;
    } cases[] = {
        {Min, Min, {-(1 << 30), -(1 << 30), -(1 << 30) + 150, -(1 << 30) + 117}},
        {Max, Max, {1 << 30, 1 << 30, (1 << 30) + 150, (1 << 30) + 117}},
        {int64_t(Min) - 15,
         int64_t(Max) + 28,
         {-(1 << 30), 1 << 30, -(1 << 30) + 150, (1 << 30) + 117}},
        {400, 300, {400, 300, 550, 417}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowRectWithin(c.left, c.top, 150, 117), c.within) << c.left << "," << c.top;
    }
    // Far windows are far from every edge, whatever the numbers.
    EXPECT_EQ(SnapToWorkArea({Min, Min, Min + 150, Min + 117}, area), (Point{Min, Min}));
    EXPECT_EQ(SnapToWorkArea({Max - 150, Max - 117, Max, Max}, area),
              (Point{Max - 150, Max - 117}));
}

// A stored location stands for the default one when X + Y is 0, not only when both are 0, so the
// sum has to be exact for the extreme numbers too.
TEST(StoredDefault, SumsInSixtyFourBits) {
    EXPECT_TRUE(StandsForDefault({0, 0}));
    EXPECT_TRUE(StandsForDefault({-Max, Max}));
    EXPECT_FALSE(StandsForDefault({Max, Max}));  // wraps to -2 in 32 bits
    EXPECT_FALSE(StandsForDefault({Min, Min}));  // wraps to 0 in 32 bits
    EXPECT_FALSE(StandsForDefault({Min, Max}));
}

// The fake's screen: primary work area 0..1920 x 0..1040; each window's work
// area reaches to 1940 so that the default location is not snapped.
TEST(StartOffScreen, BroughtIntoTheWorkAreaSavedAndDefaultLocationOffered) {
    struct Case {
        const char* what;
        int format;
        Point stored;
        // The large window stands 15 left of and 28 above its stored location, so a window brought
        // to 1735,880 is kept as 1750,908. In the small format both are the same.
        Point window;  // where the gauge comes up
        Point kept;    // the stored location afterwards (saved when changed)
        // Tells where the gauge stands, not what is stored: 1762,20 counts although its sum is not
        // 0. The place is 8 pixels from the primary area's right edge and 20 from its top: 1920 -
        // 150 - 8 = 1762.
        bool atDefault;
    } cases[] = {
        {"on the screen", 0, {400, 300}, {400, 300}, {400, 300}, false},
        {"partly off, the dial showing", 0, {-100, 500}, {-100, 500}, {-100, 500}, false},
        {"5000,5000", 0, {5000, 5000}, {1790, 923}, {1790, 923}, false},
        {"5000,5000 large", 1, {5000, 5000}, {1735, 880}, {1750, 908}, false},
        {"largest numbers", 0, {Max, Max}, {1790, 923}, {1790, 923}, false},
        {"smallest X, largest Y", 0, {Min, Max}, {0, 923}, {0, 923}, false},
        {"largest X, smallest Y large", 1, {Max, Min}, {1735, 0}, {1750, 28}, false},
        {"smallest numbers large", 1, {Min, Min}, {0, 0}, {15, 28}, false},
        // The top-left corner would read back as the default location: the
        // gauge goes there, so the file and the screen agree.
        {"smallest numbers", 0, {Min, Min}, {1762, 20}, {0, 0}, true},
        {"far off, summing to 0", 0, {-Max, Max}, {1762, 20}, {-Max, Max}, true},
        {"on the default location", 1, {0, 0}, {1707, 20}, {0, 0}, true},
        {"at the default place, stored apart", 0, {1762, 20}, {1762, 20}, {1762, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = File(c.format, c.stored);
        StartedGauge g(file);
        ASSERT_TRUE(g.started);
        EXPECT_EQ(g.Main().Pos, c.window);
        // The small format has 3 shadow windows and the large one 7, each held 5 pixels up and
        // left of the main window, so a correction has to move them along.
        for (int i = 0; i < (c.format ? 7 : 3); ++i) {
            EXPECT_EQ(g.Shadow(i).Pos, (c.window - Point{5, 5})) << i;
        }
        EXPECT_EQ(g.form.state.Values().Location, c.kept);
        EXPECT_EQ(g.SettingsText(), File(c.format, c.kept));
        // A location that needed no correction must not cause a write at start.
        EXPECT_EQ(g.p.Writes.size(), c.kept == c.stored ? 0u : 1u);
        EXPECT_EQ(RowMark(g.form.state, RowDefaultLocation), c.atDefault);
        EXPECT_EQ(g.p.Menu[RowDefaultLocation].Checked, c.atDefault);
        // The entry is disabled while checked, since choosing it would move nothing.
        EXPECT_EQ(g.p.Menu[RowDefaultLocation].Enabled, !c.atDefault);
        EXPECT_TRUE(g.p.Messages.empty());
    }
}

TEST(StartOffScreen, AFileThatRefusesTheCorrectionIsShownAndTheGaugeComesUp) {
    // The file is made read-only before the gauge starts, so the start's own save of the corrected
    // location is the one refused. The single message must not stop the placing or the sampling
    // timer.
    StartedGauge g(File(0, {5000, 5000}),
                   [](testing::FakePlatform& p) { p.ReadOnly.insert(testing::kIniFile); });
    ASSERT_TRUE(g.started);
    EXPECT_EQ(g.p.Messages.size(), 1u);
    EXPECT_EQ(g.Main().Pos, (Point{1790, 923}));
    EXPECT_TRUE(g.p.Timers[TimerId::Sampling].Enabled);
}

TEST(ScreensChange, TheGaugeIsPlacedAnewFromItsStoredLocation) {
    struct Case {
        const char* what;
        Point stored;
        // The two are set apart because they serve different ends: the default place is reckoned
        // from the primary area, while reach and snapping use the work area.
        Rect primary, work;  // after the change
        Point window;
        // In the third case the stored 900 would fit, as 900 + 117 = 1017, but that bottom edge is
        // only 7 pixels from 1024, so the window snaps down to 907 and that is what gets saved.
        Point kept;
        bool atDefault;
    } cases[] = {
        {"the default follows a smaller screen",
         {0, 0},
         {0, 0, 1280, 1024},
         {0, 0, 1300, 1024},
         {1122, 20},
         {0, 0},
         true},
        {"the default follows a task bar moved to the top",
         {0, 0},
         {0, 40, 1920, 1080},
         {0, 40, 1940, 1080},
         {1762, 60},
         {0, 0},
         true},
        {"a gauge left off the smaller screen comes in",
         {1700, 900},
         {0, 0, 1280, 1024},
         {0, 0, 1280, 1024},
         {1130, 907},
         {1130, 907},
         false},
        {"a gauge still in reach stays",
         {1000, 600},
         {0, 0, 1280, 1024},
         {0, 0, 1280, 1024},
         {1000, 600},
         {1000, 600},
         false},
        {"the default corner moves away from a gauge stored apart",
         {1762, 20},
         {0, 0, 1600, 1040},
         {0, 0, 1940, 1040},
         {1762, 20},
         {1762, 20},
         false},
        {"the default corner comes to a gauge stored apart",
         {1122, 20},
         {0, 0, 1280, 1040},
         {0, 0, 1940, 1040},
         {1122, 20},
         {1122, 20},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = File(0, c.stored);
        StartedGauge g(file);
        // The screens change only after the start, so the gauge first comes up under the old areas
        // and ScreensChanged alone has to account for the new place.
        g.p.PrimaryArea = c.primary;
        g.p.WorkArea = c.work;
        g.form.ScreensChanged();
        EXPECT_EQ(g.Main().Pos, c.window);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Shadow(i).Pos, (c.window - Point{5, 5}));
        EXPECT_EQ(g.form.state.Values().Location, c.kept);
        EXPECT_EQ(g.SettingsText(), File(0, c.kept));
        EXPECT_EQ(g.p.Writes.size(), c.kept == c.stored ? 0u : 1u);
        // The state's mark is right at once, whereas the menu's own check and enabled flags are
        // compared only after the popup has brought them up to date.
        EXPECT_EQ(RowMark(g.form.state, RowDefaultLocation), c.atDefault);
        // The menu shows it when it next opens.
        g.form.menu.PopupAt({10, 10});
        EXPECT_EQ(g.p.Menu[RowDefaultLocation].Checked, c.atDefault);
        EXPECT_EQ(g.p.Menu[RowDefaultLocation].Enabled, !c.atDefault);
    }
}

TEST(ScreensChange, ADragOrAGlideGoesOnUntouched) {
    StartedGauge g(File(0, {1700, 900}));
    g.p.Cursor = {1750, 950};
    // Pressing at 1750,950 on a gauge at 1700,900 fixes a grip of 50,50. The later cursor at
    // 1200,900 therefore puts the gauge at 1150,850, which shows that the screen change did not
    // disturb the grip.
    g.form.DialPressed(MouseButton::Left, g.p.Cursor);
    g.p.PrimaryArea = g.p.WorkArea = {0, 0, 1280, 1024};
    g.form.ScreensChanged();
    EXPECT_EQ(g.Main().Pos, (Point{1700, 900}));
    g.p.Cursor = {1200, 900};
    g.Ticks(1);
    g.form.DialReleased(MouseButton::Left, g.p.Cursor);
    EXPECT_EQ(g.form.state.Values().Location, (Point{1150, 850}));

    g.form.ItemChosen(RowDefaultLocation);
    // A glide takes 20 ticks, so the change arrives after 5 of them and the 15 below finish it.
    g.Ticks(5);
    const Point gliding = g.Main().Pos;
    g.form.ScreensChanged();
    EXPECT_EQ(g.Main().Pos, gliding);
    g.Ticks(15);
    // The default place would be 1122, but here the work area ends at 1280 as well, so the 8-pixel
    // gap is within snapping distance and closes.
    EXPECT_EQ(g.Main().Pos, (Point{1280 - 150, 20}));  // flush with the new edge
}

TEST(ScreensChange, ReachesTheGaugeThroughTheGuard) {
    testing::FakePlatform p;
    testing::UsePlainFaces(p);
    p.Snapshots.push_back({{"System Idle Process", 0, {}, {}, {}}});
    p.Dirs.insert("C:\\Users\\u\\AppData\\Local\\Dialvane");
    p.Files[testing::kIniFile] = File(0, {1700, 900});
    App app(p.Parts());
    app.OnScreensChanged();  // before the gauge exists: nothing
    EXPECT_TRUE(p.Writes.empty());
    EXPECT_TRUE(p.Messages.empty());
    ASSERT_TRUE(app.Start());

    p.PrimaryArea = p.WorkArea = {0, 0, 1280, 1024};
    // Made read-only only after Start, so that the refused write is the one caused by the screen
    // change.
    p.ReadOnly.insert(testing::kIniFile);
    app.OnScreensChanged();
    EXPECT_EQ(p.Windows[MainWindow].Pos, (Point{1130, 907}));
    // The refused save is shown; the gauge stays where it can be reached.
    ASSERT_EQ(p.Messages.size(), 1u);
    EXPECT_EQ(p.Messages[0].first, "Dialvane");
}

TEST(DefaultLocationEntry, FollowsAFormatSwitchAwayFromTheDefaultPlace) {
    // Stored apart from the default but standing on it: checked and disabled.
    StartedGauge g(File(0, {1762, 20}));
    EXPECT_FALSE(g.p.Menu[RowDefaultLocation].Enabled);
    g.Choose(1, 1);  // Format > Large
    g.Ticks(106);
    // The large window's offset gives 1762 - 15 = 1747 and 20 - 28 = -8, and the -8 snaps to 0.
    // The large format's default place is 1707,20, so the gauge no longer stands on it.
    EXPECT_EQ(g.Main().Pos, (Point{1747, 0}));  // snapped to the top
    g.form.menu.PopupAt({10, 10});
    EXPECT_FALSE(g.p.Menu[RowDefaultLocation].Checked);
    EXPECT_TRUE(g.p.Menu[RowDefaultLocation].Enabled);
}

// The step is a twentieth of the way, rounded. From INT32_MIN the way to 1762 is 2147485410, more
// than 32 bits hold, so the difference has to be taken in a wider type.
TEST(Glide, FromAnyStoredNumberWithoutOverflow) {
    struct Case {
        Point from;
        Point step;
    } cases[] = {
        // (1762 + 2^31) / 20 = 107374270.5, rounded to even.
        {{Min, Min}, {107374270, 107374183}},
        {{Max, Max}, {-107374094, -107374181}},
        {{Min, Max}, {107374270, -107374181}},
        {{Max, Min}, {-107374094, 107374183}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.X << "," << c.from.Y);
        StartedGauge g;
        g.form.state.SetLocation(c.from);
        g.form.animator.GlideToDefault();
        EXPECT_EQ(g.form.animator.GlideStep(), c.step);
        g.Ticks(19);
        EXPECT_EQ(g.form.state.Values().Location, (c.from + Point{19 * c.step.X, 19 * c.step.Y}));
        // Twenty rounded steps need not add up: 20 x 107374270 ends at 1752, 10 short of 1762. The
        // last tick therefore sets the exact place, and stores 0,0 instead of the coordinates
        // reached.
        g.Ticks(1);
        EXPECT_EQ(g.Main().Pos, (Point{1762, 20}));
        EXPECT_EQ(g.form.state.Values().Location, (Point{0, 0}));
    }
}

}  // namespace
}  // namespace dialvane
