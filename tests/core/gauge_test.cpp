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
            TPixmap face(FaceSize[f].X, FaceSize[f].Y);
            face.Fill({uint8_t(10 + f), 20, 30, 0});
            p.Faces[f] = EncodeBmp24(face);
        }
        gauge.LoadFaces();
        // Wider than the screen, so the default location is not snapped.
        p.WorkArea = {0, 0, 1940, 1040};
    }
    TPoint WindowPos() { return p.Windows[MainWindow].Pos; }
    TPoint WindowSize() { return {p.Windows[MainWindow].Width, p.Windows[MainWindow].Height}; }
    // The processor hub's place on the screen.
    TPoint CPUHubOnScreen() { return WindowPos() + gauge.GeometryAtScale().img.CPUCenter; }

    testing::FakePlatform p;
    Settings settings;
    Gauge gauge{settings, p, p, p, p};
};

TEST_F(SetPicSize, SizesWindowImageAndBufferForEachFormat) {
    struct Case {
        int32_t picSize;
        TPoint window, face;
        uint8_t faceBlue;
    } cases[] = {
        {0, {150, 117}, {138, 105}, 10},
        {1, {205, 160}, {193, 148}, 11},
        {2, {205, 160}, {193, 148}, 11},  // any other index is the large face
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picSize);
        settings.PicSize = c.picSize;
        settings.CurrentLocation = {300, 400};
        gauge.Set_PicSize();
        EXPECT_EQ(WindowSize(), c.window);
        EXPECT_EQ((TPoint{gauge.cpic.Width(), gauge.cpic.Height()}), c.face);
        EXPECT_EQ((TPoint{gauge.pixmap.Width(), gauge.pixmap.Height()}), c.face);
        EXPECT_EQ(gauge.cpic[0][0].B, c.faceBlue);
        EXPECT_TRUE(p.DialVisible);
    }
}

TEST_F(SetPicSize, HidesTheDialAndLetsMessagesRunFirst) {
    bool hiddenWhileProcessing = false;
    p.OnProcessMessages = [&] { hiddenWhileProcessing = !p.DialVisible; };
    gauge.Set_PicSize();
    EXPECT_TRUE(hiddenWhileProcessing);
    EXPECT_TRUE(p.DialVisible);
}

TEST_F(SetPicSize, KeepsTheProcessorHubInPlaceAcrossFormats) {
    settings.PicSize = 1;
    settings.CurrentLocation = {1015, 528};  // stored by a large gauge at (1000, 500)
    gauge.Set_PicSize();
    EXPECT_EQ(WindowPos(), (TPoint{1000, 500}));
    EXPECT_EQ(gauge.DeltaPos, (TPoint{-15, -28}));
    EXPECT_EQ(CPUHubOnScreen(), (TPoint{1067, 581}));

    settings.PicSize = 0;
    gauge.Set_PicSize();
    EXPECT_EQ(WindowPos(), (TPoint{1015, 528}));
    EXPECT_EQ(gauge.DeltaPos, (TPoint{0, 0}));
    EXPECT_EQ(CPUHubOnScreen(), (TPoint{1067, 581}));

    settings.PicSize = 1;
    gauge.Set_PicSize();
    EXPECT_EQ(WindowPos(), (TPoint{1000, 500}));
}

TEST_F(SetPicSize, LocationsSummingToZeroGoToTheDefaultWithoutOffset) {
    struct Case {
        int32_t picSize;
        TPoint stored;
        TPoint window;
        bool isDefault;
    } cases[] = {
        {0, {0, 0}, {1762, 20}, true},        {1, {0, 0}, {1707, 20}, true},
        {0, {-100, 100}, {1762, 20}, true},   {1, {-300, 300}, {1707, 20}, true},
        {0, {-100, 101}, {-100, 101}, false}, {1, {1, 0}, {-14, -28}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.stored.X << "," << c.stored.Y << " format " << c.picSize);
        settings.PicSize = c.picSize;
        settings.CurrentLocation = c.stored;
        const Placement placed = gauge.Set_PicSize();
        EXPECT_EQ(placed.atDefault, c.isDefault);
        EXPECT_EQ(WindowPos(), c.window);
        EXPECT_FALSE(placed.kept);  // every one of these is within reach
    }
}

TEST_F(SetPicSize, DefaultLocationFollowsTheScreenAndTheFace) {
    gauge.Set_PicSize();
    EXPECT_EQ(gauge.DefaultLocation(), (TPoint{1762, 20}));
    p.PrimaryArea = {0, 0, 1280, 1040};
    EXPECT_EQ(gauge.DefaultLocation(), (TPoint{1122, 20}));
    settings.PicSize = 1;
    gauge.Set_PicSize();
    EXPECT_EQ(gauge.DefaultLocation(), (TPoint{1067, 20}));
}

}  // namespace
}  // namespace dialvane
