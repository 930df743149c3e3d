// Applying a format: face, window placement and size, dial image, buffer.

#include "gauge/gauge.h"

#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "gauge/bmp.h"

namespace dialvane {
namespace {

class SetPicSize : public ::testing::Test {
  protected:
    SetPicSize() {
        // Faces of one flat colour each tell which one is in use.
        for (int f = 0; f < 2; ++f) {
            PixelBuffer face(FaceSize[f].X, FaceSize[f].Y);
            face.Fill({uint8_t(10 + f), 20, 30, 0});
            p.Faces[f] = EncodeBmp24(face);
        }
        gauge.LoadFaces();
        // Wider than the screen, so the default location is not snapped.
        p.WorkArea = {0, 0, 1940, 1040};
    }
    Point WindowPos() { return p.Windows[MainWindow].Pos; }
    Point WindowSize() { return {p.Windows[MainWindow].Width, p.Windows[MainWindow].Height}; }
    // The processor hub's place on the screen.
    Point CPUHubOnScreen() {
        return WindowPos() + gauge.GeometryAtScale().img.dials[ProcessorDial].hub;
    }

    testing::FakePlatform p;
    Settings settings;
    Gauge gauge{settings, p, p, p, p};
};

TEST_F(SetPicSize, SizesWindowImageAndBufferForEachFormat) {
    struct Case {
        int32_t format;
        Point window, face;
        uint8_t faceBlue;
    } cases[] = {
        {0, {150, 117}, {138, 105}, 10},
        {1, {205, 160}, {193, 148}, 11},
        {2, {205, 160}, {193, 148}, 11},  // any other index is the large face
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        settings.Format = c.format;
        settings.Location = {300, 400};
        gauge.ApplyFormat();
        EXPECT_EQ(WindowSize(), c.window);
        EXPECT_EQ((Point{gauge.Face().Width(), gauge.Face().Height()}), c.face);
        EXPECT_EQ((Point{gauge.Pixmap().Width(), gauge.Pixmap().Height()}), c.face);
        EXPECT_EQ(gauge.Face()[0][0].B, c.faceBlue);
        EXPECT_TRUE(p.DialVisible);
    }
}

TEST_F(SetPicSize, HidesTheDialAndLetsMessagesRunFirst) {
    bool hiddenWhileProcessing = false;
    p.OnProcessMessages = [&] { hiddenWhileProcessing = !p.DialVisible; };
    gauge.ApplyFormat();
    EXPECT_TRUE(hiddenWhileProcessing);
    EXPECT_TRUE(p.DialVisible);
}

TEST_F(SetPicSize, KeepsTheProcessorHubInPlaceAcrossFormats) {
    settings.Format = 1;
    settings.Location = {1015, 528};  // stored by a large gauge at (1000, 500)
    gauge.ApplyFormat();
    EXPECT_EQ(WindowPos(), (Point{1000, 500}));
    EXPECT_EQ(gauge.FormatOffset(), (Point{-15, -28}));
    EXPECT_EQ(CPUHubOnScreen(), (Point{1067, 581}));

    settings.Format = 0;
    gauge.ApplyFormat();
    EXPECT_EQ(WindowPos(), (Point{1015, 528}));
    EXPECT_EQ(gauge.FormatOffset(), (Point{0, 0}));
    EXPECT_EQ(CPUHubOnScreen(), (Point{1067, 581}));

    settings.Format = 1;
    gauge.ApplyFormat();
    EXPECT_EQ(WindowPos(), (Point{1000, 500}));
}

TEST_F(SetPicSize, LocationsSummingToZeroGoToTheDefaultWithoutOffset) {
    struct Case {
        int32_t format;
        Point stored;
        Point window;
        bool isDefault;
    } cases[] = {
        {0, {0, 0}, {1762, 20}, true},        {1, {0, 0}, {1707, 20}, true},
        {0, {-100, 100}, {1762, 20}, true},   {1, {-300, 300}, {1707, 20}, true},
        {0, {-100, 101}, {-100, 101}, false}, {1, {1, 0}, {-14, -28}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.stored.X << "," << c.stored.Y << " format " << c.format);
        settings.Format = c.format;
        settings.Location = c.stored;
        const Placement placed = gauge.ApplyFormat();
        EXPECT_EQ(placed.atDefault, c.isDefault);
        EXPECT_EQ(WindowPos(), c.window);
        EXPECT_FALSE(placed.kept);  // every one of these is within reach
    }
}

TEST_F(SetPicSize, DefaultLocationFollowsTheScreenAndTheFace) {
    gauge.ApplyFormat();
    EXPECT_EQ(gauge.DefaultLocation(), (Point{1762, 20}));
    p.PrimaryArea = {0, 0, 1280, 1040};
    EXPECT_EQ(gauge.DefaultLocation(), (Point{1122, 20}));
    settings.Format = 1;
    gauge.ApplyFormat();
    EXPECT_EQ(gauge.DefaultLocation(), (Point{1067, 20}));
}

}  // namespace
}  // namespace dialvane
