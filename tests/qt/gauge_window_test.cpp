// One shaped gauge window: flags, shape, painting, opacity, topmost.

#include "qt/gauge_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

namespace dialvane {
namespace {

constexpr TRGB32 Red{0, 0, 200, 0};

// A 20 x 10 picture: black, with a solid 6 x 4 block at (3, 2).
TPixmap Picture() {
    TPixmap p(20, 10);
    for (int y = 2; y < 6; ++y) {
        for (int x = 3; x < 9; ++x) p[y][x] = Red;
    }
    return p;
}

// Regions are equal when they cover the same pixels, however they are cut up.
bool SameArea(const QRegion& a, const QRegion& b) {
    return a.xored(b).isEmpty();
}

bool AnyPixelInside(const QRegion& region, const QSize& size) {
    return !(region & QRegion(0, 0, size.width(), size.height())).isEmpty();
}

TEST(GaugeWindowTest, AToolWindowThatTakesNoFocus) {
    GaugeWindow w;
    EXPECT_FALSE(w.isVisible());
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f & Qt::FramelessWindowHint);
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(f & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
}

TEST(GaugeWindowTest, ShapeIsThePicturesSolidPixels) {
    GaugeWindow w;
    w.resize(32, 22);
    // Before any picture nothing of the window shows.
    EXPECT_FALSE(AnyPixelInside(w.mask(), w.size()));

    w.SetPicture(Picture());
    EXPECT_TRUE(SameArea(w.mask(), QRegion(3, 2, 6, 4)));

    TPixmap moved = Picture();
    moved[0][0] = TRGB32{1, 1, 1, 0};
    w.SetPicture(moved);
    EXPECT_TRUE(SameArea(w.mask(), QRegion(3, 2, 6, 4) + QRegion(0, 0, 1, 1)));

    // All black: see-through, not a black rectangle.
    w.SetPicture(TPixmap(20, 10));
    EXPECT_FALSE(AnyPixelInside(w.mask(), w.size()));
    EXPECT_FALSE(w.mask().isEmpty()) << "an empty mask would unshape the window";
}

TEST(GaugeWindowTest, HiddenPictureShowsNothingAndComesBack) {
    GaugeWindow w;
    w.resize(32, 22);
    w.SetPicture(Picture());
    w.SetPictureVisible(false);
    EXPECT_FALSE(AnyPixelInside(w.mask(), w.size()));
    EXPECT_EQ(w.grab().toImage().pixel(4, 3), qRgb(0, 0, 0));

    // A frame while hidden is kept for later.
    TPixmap other = Picture();
    other[9][19] = Red;
    w.SetPicture(other);
    EXPECT_FALSE(AnyPixelInside(w.mask(), w.size()));
    w.SetPictureVisible(true);
    EXPECT_TRUE(SameArea(w.mask(), QRegion(3, 2, 6, 4) + QRegion(19, 9, 1, 1)));
}

TEST(GaugeWindowTest, PaintsThePictureAtTheTopLeftOnBlack) {
    GaugeWindow w;
    w.resize(32, 22);
    TPixmap p = Picture();
    p[2][3] = TRGB32{0x30, 0x20, 0x10, 0x77};  // B, G, R; the fourth byte is no colour
    w.SetPicture(p);
    const QImage image = w.grab().toImage();
    ASSERT_EQ(image.size(), QSize(32, 22));
    EXPECT_EQ(image.pixel(3, 2), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(image.pixel(8, 5), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(31, 21), qRgb(0, 0, 0));
}

TEST(GaugeWindowTest, AlphaIsTheWholeWindowsOpacity) {
    GaugeWindow w;
    const std::pair<uint8_t, double> cases[] = {{255, 1.0}, {153, 0.6}, {51, 0.2}, {0, 0.0}};
    for (auto [alpha, opacity] : cases) {
        w.SetAlpha(alpha);
        EXPECT_NEAR(w.windowOpacity(), opacity, 1e-9) << int(alpha);
    }
}

TEST(GaugeWindowTest, TopmostChangesInPlaceAndSurvivesHidingAndShowing) {
    GaugeWindow w;
    w.resize(32, 22);
    w.SetTopmost(true);  // before the native window exists
    EXPECT_TRUE(w.Topmost());
    w.show();
    QWindow* native = w.windowHandle();
    ASSERT_NE(native, nullptr);
    const WId id = w.winId();

    // Qt's own stay-on-top flag stays off: a change of it would make Qt create
    // the native window anew at the next show, without the task-bar states.
    for (const bool topmost : {false, true, false}) {
        SCOPED_TRACE(topmost);
        w.SetTopmost(topmost);
        EXPECT_EQ(w.Topmost(), topmost);
        EXPECT_FALSE(native->flags() & Qt::WindowStaysOnTopHint);
        w.hide();
        w.show();
        EXPECT_EQ(w.windowHandle(), native) << "the native window was recreated";
        EXPECT_EQ(w.winId(), id);
        EXPECT_TRUE(w.isVisible());
    }
    // The other flags stay.
    EXPECT_TRUE(native->flags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(native->flags() & Qt::WindowDoesNotAcceptFocus);
}

}  // namespace
}  // namespace dialvane
