// The gauge's geometry at a display scale: today's numbers at scale 1, the
// rounding rule of centres and lengths against a plain floating-point
// derivation, and the places that must keep fitting at every common step.

#include "gauge/scaled_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <utility>

#include "gauge/reach.h"
#include "gauge/snapping.h"

namespace dialvane {

void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

void PrintTo(const FormatGeometry& d, std::ostream* os) {
    for (const DialGeometry& dial : d.dials) {
        PrintTo(dial.hub, os), *os << " ";
        PrintTo(dial.text, os);
        *os << " " << dial.needleLength << " " << dial.needleWidth << " " << dial.rootRadius << " "
            << dial.tipExtension << " ";
        PrintTo(dial.shadeCenter, os);
        *os << " " << dial.shadeWidth << " | ";
    }
    *os << d.FontSize << " " << d.ShadeSkew << " " << d.Shades;
}

namespace {

// The common steps of the desktops' scale settings.
constexpr double Steps[] = {1.25, 1.5, 1.75, 2, 2.5, 3};

TEST(ScaledGeometryTest, AtScaleOneEverythingIsTodaysNumbers) {
    const Rect work{0, 0, 1920, 1050};
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        const ScaledGeometry g = GeometryAt(format, 1.0);
        const FormatGeometry& today = FormatGeometries[std::size_t(format)];
        EXPECT_EQ(g.units, ScaleSteps);
        EXPECT_EQ(g.img, today);
        EXPECT_EQ(g.face, FaceSize[std::size_t(format)]);
        EXPECT_EQ(g.windowMargin, WindowMargin);
        EXPECT_EQ(g.textCellWidth, TextCellWidth);
        EXPECT_EQ(g.textCellHeight, TextCellHeight(today));
        for (std::size_t dial = 0; dial < DialCount; ++dial) {
            const DialGeometry& base = Dials[dial].geometry[std::size_t(format)];
            EXPECT_EQ(g.img.dials[dial].rootRadius, base.rootRadius);
            EXPECT_EQ(g.img.dials[dial].tipExtension, base.tipExtension);
        }
        EXPECT_EQ(g.shadowOffset, ShadowOffset);
        EXPECT_EQ(g.shadeRingStep, ShadeRingStep);
        EXPECT_EQ(g.snapBuffer, SnapBuffer);
        EXPECT_EQ(g.grabSize, GrabSize);
        EXPECT_EQ(g.menuDrop, MenuDrop);
        EXPECT_EQ(g.defaultInset, DefaultInset);
        EXPECT_EQ(DefaultLocationAt(work, g), DefaultLocation(work, g.face.X));
        EXPECT_EQ(FormatOffsetAt(format, 1.0), FormatOffsetFor(format));
    }
}

TEST(ScaledGeometryTest, AtScaleTwoTheWindowsAreTwiceTodays) {
    EXPECT_EQ(GeometryAt(0, 2).WindowSize(), (Point{300, 234}));
    EXPECT_EQ(GeometryAt(1, 2).WindowSize(), (Point{410, 320}));
    const ScaledGeometry g = GeometryAt(1, 2);
    // Pixel (c) becomes the 2 x 2 block from 2c; its centre is the corner
    // inside the block, and halves go to the pixel below and right of it.
    EXPECT_EQ(g.img.dials[ProcessorDial].hub, (Point{135, 163}));
    EXPECT_EQ(g.img.dials[MemoryDial].hub, (Point{285, 99}));
    EXPECT_EQ(g.img.dials[ProcessorDial].text, (Point{106, 212}));
    EXPECT_EQ(g.img.dials[ProcessorDial].needleLength, 24);
    EXPECT_EQ(g.img.dials[ProcessorDial].needleWidth, 24);  // a count of lines at fixed angles
    EXPECT_EQ(g.img.FontSize, 16);
    EXPECT_EQ(g.figurePixels, 22);  // twice the 11 pixels of 8 points
    EXPECT_EQ(g.img.Shades, 7);
    EXPECT_EQ(g.textCellHeight, 24);
    EXPECT_EQ(g.shadowOffset, 10);
    EXPECT_EQ(g.snapBuffer, 19);  // 18 pixels away still snaps
    EXPECT_EQ(g.menuDrop, 80);
    // The processor hub keeps its screen point across a format change.
    EXPECT_EQ(FormatOffsetAt(1, 2), (Point{-30, -56}));
    EXPECT_EQ(FormatOffsetAt(0, 2), (Point{}));
}

TEST(ScaledGeometryTest, FigurePixelsArePointsAt96DpiRoundedLikeWindowsThenScaled) {
    const std::pair<int, int> points[] = {{7, 9}, {8, 11}, {9, 12}, {10, 13}, {12, 16}, {1, 1}};
    for (auto [pt, px] : points) EXPECT_EQ(FigurePixelSize(pt), px) << pt;
    EXPECT_EQ(GeometryAt(0, 1).figurePixels, 9);
    EXPECT_EQ(GeometryAt(1, 1).figurePixels, 11);
    EXPECT_EQ(GeometryAt(0, 1.5).figurePixels, 14);   // 13.5, halves up
    EXPECT_EQ(GeometryAt(1, 1.25).figurePixels, 14);  // 13.75
}

// round((c + 0.5) s - 0.5) with halves upwards, in doubles: exact for these
// steps, as all of them are sums of powers of two.
int32_t DerivedCentre(int32_t c, double s) {
    return int32_t(std::floor((c + 0.5) * s));
}
int32_t DerivedLength(int32_t v, double s) {
    return int32_t(std::floor(v * s + 0.5));
}

TEST(ScaledGeometryTest, CentresAndLengthsFollowTheRuleAtEveryStep) {
    for (double s : Steps) {
        SCOPED_TRACE(s);
        const int32_t u = ScaleUnits(s);
        EXPECT_EQ(u, int32_t(s * ScaleSteps));
        for (int32_t v = 0; v <= 300; ++v) {
            ASSERT_EQ(ScaleCentre(v, u), DerivedCentre(v, s)) << v;
            ASSERT_EQ(ScaleLength(v, u), DerivedLength(v, s)) << v;
            // The centre stays within half a pixel of where it belongs.
            ASSERT_LE(std::abs(ScaleCentre(v, u) - ((v + 0.5) * s - 0.5)), 0.5) << v;
        }
    }
}

// Fractional scales that are not sums of powers of two still land where the
// exact fraction puts them, in every build: 4/3 is 128 dpi, 1.1 a Qt factor.
TEST(ScaledGeometryTest, FractionalScalesRoundTheExactFraction) {
    const int32_t third = ScaleUnits(128.0 / 96);
    EXPECT_EQ(third, 640);
    EXPECT_EQ(ScaleCentre(1, third), 2);              // (1 + 0.5) 4/3 = 2 exactly
    EXPECT_EQ(ScaleCentre(4, third), 6);              // 6 exactly
    EXPECT_EQ(ScaleCentre(2, third), 3);              // 3.33
    EXPECT_EQ(ScaleLength(3, third), 4);              // 4 exactly
    EXPECT_EQ(ScaleLength(12, ScaleUnits(1.1)), 13);  // 13.2
    EXPECT_EQ(ScaleLength(5, ScaleUnits(1.1)), 6);    // 5.5, upwards
    EXPECT_EQ(ScaleUnits(1.0 + 1.0 / 120), 484);      // a Wayland step
}

TEST(ScaledGeometryTest, ScalesAreHeldToOneToEight) {
    EXPECT_EQ(ScaleUnits(0.5), ScaleSteps);
    EXPECT_EQ(ScaleUnits(0), ScaleSteps);
    EXPECT_EQ(ScaleUnits(-2), ScaleSteps);
    EXPECT_EQ(ScaleUnits(std::numeric_limits<double>::quiet_NaN()), ScaleSteps);
    EXPECT_EQ(ScaleUnits(std::numeric_limits<double>::infinity()), 8 * ScaleSteps);
    EXPECT_EQ(ScaleUnits(40), 8 * ScaleSteps);
    EXPECT_EQ(GeometryAt(0, 0.5).img, FormatGeometries[0]);
    // Every other format index is the large one, as for the face.
    EXPECT_EQ(GeometryAt(7, 2).face, GeometryAt(1, 2).face);
}

TEST(ScaledGeometryTest, EveryStepKeepsHubsCellsAndRingsOnTheFace) {
    for (int format : {0, 1}) {
        for (double s : Steps) {
            SCOPED_TRACE(::testing::Message() << "format " << format << " scale " << s);
            const ScaledGeometry g = GeometryAt(format, s);
            const auto inside = [&](Point p, int w, int h) {
                return p.X >= 0 && p.Y >= 0 && p.X + w <= g.face.X && p.Y + h <= g.face.Y;
            };
            EXPECT_TRUE(inside(g.img.dials[ProcessorDial].hub, 1, 1));
            EXPECT_TRUE(inside(g.img.dials[MemoryDial].hub, 1, 1));
            EXPECT_TRUE(inside(g.img.dials[ProcessorDial].text, g.textCellWidth, g.textCellHeight));
            EXPECT_TRUE(inside(g.img.dials[MemoryDial].text, g.textCellWidth, g.textCellHeight));
            // The font never outgrows its cell, as at scale 1.
            EXPECT_LE(g.img.FontSize + 4, g.textCellHeight);
            // The face is the scaled one within a pixel.
            EXPECT_LE(std::abs(g.face.X - FaceSize[std::size_t(format)].X * s), 0.5);
            EXPECT_LE(std::abs(g.face.Y - FaceSize[std::size_t(format)].Y * s), 0.5);
        }
    }
}

}  // namespace
}  // namespace dialvane
