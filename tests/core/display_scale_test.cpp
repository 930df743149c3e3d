// The gauge at a display scale: its windows, places and motions in device
// pixels, and a change of scale that keeps the processor hub where it is.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake/started_gauge.h"
#include "gauge/scaled_geometry.h"

namespace dialvane {
namespace {

using testing::StartedGauge;

std::string File(int format, Point location) {
    return std::to_string(format) + "\r\n0\r\n0\r\n" + std::to_string(location.X) + "\r\n" +
           std::to_string(location.Y) + "\r\nTRUE\r\n";
}

auto AtScale(double scale) {
    return [scale](testing::FakePlatform& p) { p.Scale = scale; };
}

// Where the processor hub stands on the screen, the gauge drawn at `scale`.
Point ProcessorHub(StartedGauge& g, double scale) {
    return g.Main().Pos + GeometryAt(g.state.Format(), scale).img.dials[ProcessorDial].hub;
}

// Window, face, shadows and their offset at the scale of the monitor where
// the stored location puts the gauge; worked out by hand from the 100 %
// numbers (small 150 x 117, large 205 x 160, shadows 5 up and left).
TEST(DisplayScale, TheGaugeStartsAtTheScaleWhereItIsStored) {
    const struct {
        const char* name;
        double scale;
        int format;
        Point window, face, size;
        int shadowOffset;
    } cases[] = {
        {"small at 200 %", 2, 0, {500, 400}, {276, 210}, {300, 234}, 10},
        {"large at 200 %", 2, 1, {470, 344}, {386, 296}, {410, 320}, 10},
        {"small at 150 %", 1.5, 0, {500, 400}, {207, 158}, {225, 176}, 8},
        {"small at 100 %", 1, 0, {500, 400}, {138, 105}, {150, 117}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGauge g(File(c.format, {500, 400}), AtScale(c.scale));
        ASSERT_TRUE(g.started);
        EXPECT_EQ(g.Main().Pos, c.window);
        EXPECT_EQ((Point{g.Main().Width, g.Main().Height}), c.size);
        const int margin = GeometryAt(c.format, c.scale).windowMargin;
        EXPECT_EQ((Point{g.Main().Width - margin, g.Main().Height - margin}), c.face);
        for (int i = 0; i < FormatGeometries[c.format].Shades; ++i) {
            const testing::FakeWindow& shadow = g.Shadow(i);
            EXPECT_EQ(shadow.Pos, (c.window - Point{c.shadowOffset, c.shadowOffset})) << i;
            EXPECT_EQ((Point{shadow.Width, shadow.Height}), c.size) << i;
            EXPECT_EQ((Point{shadow.Picture.Width(), shadow.Picture.Height()}), c.size) << i;
        }
    }
}

// Above 100 % each format's face is drawn at the scale once, not the
// carried picture blown up, and kept while the scale holds.
TEST(DisplayScale, AFaceAboveOneHundredPercentIsDrawnAtItsScaleOnce) {
    using Drawn = std::vector<std::pair<int, double>>;
    StartedGauge g("", AtScale(1.5));
    EXPECT_EQ(g.drawnFaces, (Drawn{{0, 1.5}}));
    g.Choose(1, 1);  // Format > Large
    g.Ticks(120);
    g.Choose(1, 0);
    g.Ticks(120);
    EXPECT_EQ(g.Main().Width - GeometryAt(0, 1.5).windowMargin, 207);
    EXPECT_EQ(g.drawnFaces, (Drawn{{0, 1.5}, {1, 1.5}}));
    g.p.Scale = 2;
    g.form.ScaleChanged();
    EXPECT_EQ(g.drawnFaces, (Drawn{{0, 1.5}, {1, 1.5}, {0, 2}}));

    StartedGauge plain;
    EXPECT_TRUE(plain.drawnFaces.empty()) << "the carried face is the one at 100 %";
}

TEST(DisplayScale, DefaultLocationMenuDropAndSnappingAreScaled) {
    StartedGauge g("", AtScale(2));
    // The face ends 40 pixels short of the primary work area's right edge, 40 below its top.
    EXPECT_EQ(g.Main().Pos, (Point{g.p.PrimaryArea.Right - 276 - 40, 40}));
    EXPECT_TRUE(g.state.AtDefault());

    g.form.DialReleased(MouseButton::Right, {1700, 100});
    ASSERT_FALSE(g.p.Popups.empty());
    EXPECT_EQ(g.p.Popups.back(), (Point{1700, 180}));

    // 18 pixels from an edge snaps at 200 %, 19 does not.
    g.DragTo({18, 300});
    EXPECT_EQ(g.Main().Pos, (Point{0, 300}));
    g.DragTo({19, 300});
    EXPECT_EQ(g.Main().Pos, (Point{19, 300}));
}

// A change of scale redraws the gauge with its processor hub on the same
// screen pixel, stores the place it now stands for, and a restart at that
// scale comes up on the same spot.
TEST(DisplayScale, AChangeOfScaleKeepsTheProcessorHubAndARestartFindsItAgain) {
    for (const int format : {0, 1}) {
        SCOPED_TRACE(format);
        StartedGauge g(File(format, {500, 400}));
        const Point hub = ProcessorHub(g, 1);
        const std::string before = g.SettingsText();

        g.form.ScaleChanged();  // the same scale: nothing to do
        EXPECT_EQ(g.SettingsText(), before);

        g.p.Scale = 2;
        g.form.ScaleChanged();
        EXPECT_EQ(ProcessorHub(g, 2), hub);
        EXPECT_EQ(g.Main().Width, GeometryAt(format, 2).WindowSize().X);
        EXPECT_EQ(g.Shadow(0).Pos, (g.Main().Pos - Point{10, 10}));
        const Point stored = g.state.Values().Location;
        EXPECT_EQ(stored, g.Main().Pos - FormatOffsetAt(format, 2));
        EXPECT_EQ(g.SettingsText(), File(format, stored));

        StartedGauge again(g.SettingsText(), AtScale(2));
        EXPECT_EQ(again.Main().Pos, g.Main().Pos);

        g.p.Scale = 1;
        g.form.ScaleChanged();
        EXPECT_EQ(ProcessorHub(g, 1), hub);
        EXPECT_EQ(g.SettingsText(), before);
    }
}

TEST(DisplayScale, TheDefaultLocationStaysTheDefaultAcrossAChangeOfScale) {
    StartedGauge g;
    EXPECT_EQ(g.Main().Pos, (Point{g.p.PrimaryArea.Right - 138 - 20, 20}));
    g.p.Scale = 2;
    g.form.ScaleChanged();
    EXPECT_EQ(g.Main().Pos, (Point{g.p.PrimaryArea.Right - 276 - 40, 40}));
    EXPECT_EQ(g.state.Values().Location, (Point{0, 0}));
    EXPECT_TRUE(g.state.AtDefault());
}

// Redrawing hides the dial a moment, which would end the drag: the gauge
// follows the pointer at its old size and takes the new scale where it lands.
TEST(DisplayScale, AChangeDuringADragWaitsForTheDrop) {
    StartedGauge g(File(0, {500, 400}));
    const Point press{560, 450};
    g.form.DialPressed(MouseButton::Left, press);
    g.p.Cursor = press + Point{100, 50};
    g.Ticks(1);
    g.p.Scale = 2;
    g.form.ScaleChanged();
    EXPECT_EQ(g.Main().Width, 150);
    g.Ticks(1);
    EXPECT_EQ(g.Main().Pos, (Point{600, 450}));
    const Point hub = ProcessorHub(g, 1);

    g.form.DialReleased(MouseButton::Left, g.p.Cursor);
    EXPECT_EQ(g.Main().Width, 300);
    EXPECT_EQ(ProcessorHub(g, 2), hub);
    EXPECT_EQ(g.SettingsText(), File(0, g.Main().Pos));
}

}  // namespace
}  // namespace dialvane
