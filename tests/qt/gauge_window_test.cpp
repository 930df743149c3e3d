// One shaped gauge window: flags, shape, painting, opacity, topmost.

#include "qt/gauge_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QWindow>

namespace dialvane {
namespace {

constexpr Pixel Red{0, 0, 200, 0};

// A 20 x 10 picture: black, with a solid 6 x 4 block at (3, 2).
PixelBuffer Picture() {
    PixelBuffer p(20, 10);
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
    // Not Qt's tool window, which Qt makes transient for a window no window
    // manager knows; it is typed as a utility window when shown (the
    // desktop tests see that).
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(f & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
}

TEST(GaugeWindowTest, MappedWithAnEventTimeItIsNotShownQuietlyButStillTakesNoFocus) {
    GaugeWindow w(GaugeWindow::Input::Mouse, GaugeWindow::Pixels::Opaque,
                  GaugeWindow::Management::Normal, GaugeWindow::Activation::EventTime);
    EXPECT_FALSE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(w.focusPolicy(), Qt::NoFocus);
}

TEST(GaugeWindowTest, ShapeIsThePicturesSolidPixels) {
    GaugeWindow w;
    w.resize(32, 22);
    // Before any picture nothing of the window shows.
    EXPECT_FALSE(AnyPixelInside(w.mask(), w.size()));

    w.SetPicture(Picture());
    EXPECT_TRUE(SameArea(w.mask(), QRegion(3, 2, 6, 4)));

    PixelBuffer moved = Picture();
    moved[0][0] = Pixel{1, 1, 1, 0};
    w.SetPicture(moved);
    EXPECT_TRUE(SameArea(w.mask(), QRegion(3, 2, 6, 4) + QRegion(0, 0, 1, 1)));

    // All black: see-through, not a black rectangle.
    w.SetPicture(PixelBuffer(20, 10));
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
    PixelBuffer other = Picture();
    other[9][19] = Red;
    w.SetPicture(other);
    EXPECT_FALSE(AnyPixelInside(w.mask(), w.size()));
    w.SetPictureVisible(true);
    EXPECT_TRUE(SameArea(w.mask(), QRegion(3, 2, 6, 4) + QRegion(19, 9, 1, 1)));
}

TEST(GaugeWindowTest, PaintsThePictureAtTheTopLeftOnBlack) {
    GaugeWindow w;
    w.resize(32, 22);
    PixelBuffer p = Picture();
    p[2][3] = Pixel{0x30, 0x20, 0x10, 0x77};  // B, G, R; the fourth byte is no colour
    w.SetPicture(p);
    const QImage image = w.grab().toImage();
    ASSERT_EQ(image.size(), QSize(32, 22));
    EXPECT_EQ(image.pixel(3, 2), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(image.pixel(8, 5), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(31, 21), qRgb(0, 0, 0));
}

// The window's pixels as it paints them inside its shape (Qt paints nothing
// outside), over nothing: grab() would put them on the window's background.
// Qt renders the painted region's bounding box at the offset given.
QImage Rendered(GaugeWindow& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, w.mask().boundingRect().topLeft(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Where a compositor draws the whole window rectangle, shape or not, the
// picture's solid pixels are opaque, or exactly as opaque as the window when
// the pixels carry its opacity. (That all else is transparent shows on a real
// X server: DesktopTest.)
TEST(GaugeWindowTest, WithAlphaOnlyThePicturesSolidPixelsAreOpaque) {
    struct Case {
        GaugeWindow::Pixels pixels;
        uint8_t windowAlpha;
        int solidAlpha;
    };
    const Case cases[] = {
        {GaugeWindow::Pixels::Alpha, 255, 255},
        {GaugeWindow::Pixels::Alpha, 153, 255},  // the compositor applies the opacity
        {GaugeWindow::Pixels::AlphaTimesOpacity, 255, 255},
        {GaugeWindow::Pixels::AlphaTimesOpacity, 153, 153},
        {GaugeWindow::Pixels::AlphaTimesOpacity, 51, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.pixels) << " at " << int(c.windowAlpha));
        GaugeWindow w(GaugeWindow::Input::Mouse, c.pixels);
        EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));
        w.resize(32, 22);
        PixelBuffer p = Picture();
        p[2][3] = Pixel{0x30, 0x20, 0x10, 0x00};  // the fourth byte is no alpha
        w.SetAlpha(c.windowAlpha);
        w.SetPicture(p);
        const QImage image = Rendered(w);
        EXPECT_EQ(qAlpha(image.pixel(3, 2)), c.solidAlpha);
        EXPECT_EQ(qAlpha(image.pixel(8, 5)), c.solidAlpha);
        const QColor solid = image.pixelColor(8, 5);
        EXPECT_NEAR(solid.red(), 200, 2);
        EXPECT_EQ(solid.green(), 0);
        EXPECT_EQ(solid.blue(), 0);
        // A later change of opacity reaches pixels that carry it.
        w.SetAlpha(102);
        const int expected = c.pixels == GaugeWindow::Pixels::AlphaTimesOpacity ? 102 : 255;
        EXPECT_EQ(qAlpha(Rendered(w).pixel(8, 5)), expected);
    }
}

TEST(GaugeWindowTest, UnmanagedBypassesTheWindowManager) {
    GaugeWindow managed;
    EXPECT_FALSE(managed.windowFlags() & Qt::X11BypassWindowManagerHint);
    GaugeWindow normal(GaugeWindow::Input::Mouse, GaugeWindow::Pixels::Opaque,
                       GaugeWindow::Management::Normal);
    EXPECT_FALSE(normal.windowFlags() & Qt::X11BypassWindowManagerHint);
    EXPECT_FALSE(managed.testAttribute(Qt::WA_TranslucentBackground));
    GaugeWindow unmanaged(GaugeWindow::Input::PassThrough, GaugeWindow::Pixels::Opaque,
                          GaugeWindow::Management::Unmanaged);
    const Qt::WindowFlags f = unmanaged.windowFlags();
    EXPECT_TRUE(f & Qt::X11BypassWindowManagerHint);
    EXPECT_TRUE(f & Qt::WindowTransparentForInput);
    EXPECT_TRUE(f & Qt::FramelessWindowHint);
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Window);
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

// The gauge's windows also show on their own, at a format's switch or at
// another start, while the person may have the menu open: it stays open,
// and closes as always afterwards.
TEST(GaugeWindowTest, ShowingLeavesAnOpenMenuOpen) {
    QMenu menu;
    QMenu* format = menu.addMenu("Format");
    format->addAction("Small");
    menu.popup(QPoint(10, 10));
    format->popup(QPoint(60, 10));
    ASSERT_TRUE(menu.isVisible() && format->isVisible());

    GaugeWindow w;
    w.resize(32, 22);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w.show();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(format->isVisible());
        w.hide();
    }
    EXPECT_TRUE(format->close());
    EXPECT_TRUE(menu.close());
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
}  // namespace dialvane

namespace dialvane {
namespace {

// Spread over an area for a drag, the window keeps its picture, shape and
// place on the screen; moves and sizes go to the picture, and gathering
// puts the window back where the picture stands.
TEST(GaugeWindowTest, SpreadKeepsThePictureWhereItStands) {
    GaugeWindow w(GaugeWindow::Input::Mouse, GaugeWindow::Pixels::Alpha,
                  GaugeWindow::Management::Unmanaged);
    w.setGeometry(100, 50, 20, 10);
    w.SetPicture(Picture());
    w.show();
    const QRect area(0, 0, 640, 480);
    w.Spread(area);
    EXPECT_TRUE(w.Spreading());
    EXPECT_EQ(w.geometry(), area);
    EXPECT_EQ(w.Place(), QPoint(100, 50));
    EXPECT_TRUE(SameArea(w.mask(), QRegion(103, 52, 6, 4)));
    EXPECT_TRUE(w.Covers({104, 53}));
    EXPECT_FALSE(w.Covers({3, 2}));
    const QImage spread = w.grab().toImage();
    EXPECT_EQ(spread.pixel(104, 53), qRgb(200, 0, 0));

    w.MoveTo({300, 200});
    EXPECT_EQ(w.geometry(), area) << "the window stays spread";
    EXPECT_EQ(w.Place(), QPoint(300, 200));
    EXPECT_TRUE(SameArea(w.mask(), QRegion(303, 202, 6, 4)));
    w.ResizeTo({24, 12});

    w.Gather();
    EXPECT_FALSE(w.Spreading());
    EXPECT_EQ(w.geometry(), QRect(300, 200, 24, 12));
    EXPECT_EQ(w.Place(), QPoint(300, 200));
    EXPECT_TRUE(SameArea(w.mask(), QRegion(3, 2, 6, 4)));
    // Not spread, moves are the window's own.
    w.MoveTo({10, 20});
    EXPECT_EQ(w.pos(), QPoint(10, 20));
}

TEST(GaugeWindowTest, AHiddenWindowDoesNotSpread) {
    GaugeWindow w;
    w.setGeometry(100, 50, 20, 10);
    w.Spread({0, 0, 640, 480});
    EXPECT_FALSE(w.Spreading());
    EXPECT_EQ(w.geometry(), QRect(100, 50, 20, 10));
}

}  // namespace
}  // namespace dialvane
