// The dial faces and the icon under resources/: what the renderer and the
// colour key rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "gauge/bmp.h"
#include "gauge/geometry.h"

namespace dialvane {
namespace {

std::vector<uint8_t> ReadResource(const std::string& name) {
    std::ifstream in(std::string(DIALVANE_RESOURCES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t U32At(const std::vector<uint8_t>& f, std::size_t at) {
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 |
           uint32_t(f[at + 3]) << 24;
}
uint16_t U16At(const std::vector<uint8_t>& f, std::size_t at) {
    return uint16_t(f[at] | f[at + 1] << 8);
}

bool IsBlack(Pixel p) {
    return p.R == 0 && p.G == 0 && p.B == 0;
}
bool IsRed(Pixel p) {
    return p.R >= 110 && p.G <= 70 && p.B <= 70;
}

struct Face {
    const char* file;
    int format;
    int width, height;
    uint32_t imageBytes;
    double cpuOuter, memOuter;  // outer radii of the rims
    double cpuScale, memScale;  // a radius on the ticks, clear of the warm band
    double cpuZero, cpuStep;    // needle angles in degrees
    double memZero, memStep;
    int cpuHub, memHub;  // a radius inside the hub disc, outside the chip
};

const Face Faces[] = {
    {"face-small.bmp", 0, 138, 105, 43680, 40, 32, 31, 24.5, 150, 24, 165, 21, 12, 10},
    {"face-large.bmp", 1, 193, 148, 85840, 55, 39, 42, 30, 144, 25.2, 144, 25.2, 12, 10},
};

void PrintTo(const Face& f, std::ostream* os) {
    *os << f.file;
}

class Faces_ : public ::testing::TestWithParam<Face> {
  protected:
    void SetUp() override {
        file_ = ReadResource(GetParam().file);
        ASSERT_FALSE(file_.empty()) << GetParam().file;
        face_ = DecodeBmp(file_);
        ASSERT_EQ(face_.Width(), GetParam().width);
        ASSERT_EQ(face_.Height(), GetParam().height);
    }
    Pixel At(double x, double y) const { return face_[int(std::lround(y))][int(std::lround(x))]; }
    bool Inside(double x, double y) const {
        return std::lround(x) >= 0 && std::lround(y) >= 0 && std::lround(x) < face_.Width() &&
               std::lround(y) < face_.Height();
    }
    const FormatGeometry& Geometry() const {
        return FormatGeometries[std::size_t(GetParam().format)];
    }

    std::vector<uint8_t> file_;
    PixelBuffer face_;
};

TEST_P(Faces_, AreUncompressedBottomUp24BitBitmaps) {
    const Face& f = GetParam();
    EXPECT_EQ(FaceSize[std::size_t(f.format)], (Point{f.width, f.height}));
    ASSERT_EQ(file_.size(), 54u + f.imageBytes);
    EXPECT_EQ(file_[0], 'B');
    EXPECT_EQ(file_[1], 'M');
    EXPECT_EQ(U32At(file_, 2), 54u + f.imageBytes);
    EXPECT_EQ(U32At(file_, 10), 54u);
    EXPECT_EQ(U32At(file_, 14), 40u);
    EXPECT_EQ(int32_t(U32At(file_, 18)), f.width);
    EXPECT_EQ(int32_t(U32At(file_, 22)), f.height);
    EXPECT_EQ(U16At(file_, 26), 1);
    EXPECT_EQ(U16At(file_, 28), 24);
    EXPECT_EQ(U32At(file_, 30), 0u);
    EXPECT_EQ(U32At(file_, 34), f.imageBytes);
    EXPECT_EQ(U32At(file_, 38), 2867u);
    EXPECT_EQ(U32At(file_, 42), 2867u);
    EXPECT_EQ(U32At(file_, 46), 0u);
}

TEST_P(Faces_, BackgroundIsPureBlackAndTheDialsHaveNone) {
    const Face& f = GetParam();
    const FormatGeometry& g = Geometry();
    const int w = face_.Width(), h = face_.Height();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_TRUE(IsBlack(face_[y][x])) << "corner " << x << "," << y;

    const double cx = g.dials[ProcessorDial].hub.X, cy = g.dials[ProcessorDial].hub.Y;
    const double mx = g.dials[MemoryDial].hub.X, my = g.dials[MemoryDial].hub.Y;
    const double ax = mx - cx, ay = my - cy, axis = std::hypot(ax, ay);
    int outsideChecked = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dc = std::hypot(x - cx, y - cy), dm = std::hypot(x - mx, y - my);
            if (dc <= f.cpuOuter - 1 || dm <= f.memOuter - 1) {
                EXPECT_FALSE(IsBlack(face_[y][x])) << "see-through hole at " << x << "," << y;
                continue;
            }
            // The bridge fills the waist between the dials; elsewhere a band
            // just outside the rims must be background.
            const double along = ((x - cx) * ax + (y - cy) * ay) / axis;
            const bool betweenCentres = along > 0 && along < axis;
            if (!betweenCentres && dc >= f.cpuOuter + 2 && dm >= f.memOuter + 2) {
                EXPECT_TRUE(IsBlack(face_[y][x])) << "drawn background at " << x << "," << y;
                ++outsideChecked;
            }
        }
    }
    EXPECT_GT(outsideChecked, w * h / 5);
}

TEST_P(Faces_, HubsAreLightGreyDiscsOnWhiteFaces) {
    const Face& f = GetParam();
    const FormatGeometry& g = Geometry();
    struct Hub {
        Point centre;
        int hubRadius, faceRadius;
    } hubs[] = {{g.dials[ProcessorDial].hub, f.cpuHub, f.cpuHub + 6},
                {g.dials[MemoryDial].hub, f.memHub, f.memHub + 5}};
    for (const Hub& hub : hubs) {
        // Up, left and right: below the hub sits the readout window.
        for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}}) {
            const Pixel disc =
                face_[hub.centre.Y + dy * hub.hubRadius][hub.centre.X + dx * hub.hubRadius];
            const int lo = std::min({disc.R, disc.G, disc.B}),
                      hi = std::max({disc.R, disc.G, disc.B});
            EXPECT_GE(lo, 150) << "hub at " << hub.centre.X << "," << hub.centre.Y;
            EXPECT_LE(hi, 245) << "hub at " << hub.centre.X << "," << hub.centre.Y;
            EXPECT_LE(hi - lo, 20) << "hub at " << hub.centre.X << "," << hub.centre.Y;
        }
        const Pixel white = face_[hub.centre.Y - hub.faceRadius][hub.centre.X];
        EXPECT_GE(std::min({white.R, white.G, white.B}), 225) << "face above hub";
    }
}

TEST_P(Faces_, TextCellsAreDarkSoOredWhiteFiguresShow) {
    const FormatGeometry& g = Geometry();
    for (Point cell : {g.dials[ProcessorDial].text, g.dials[MemoryDial].text}) {
        for (int r = 0; r < TextCellHeight(g); ++r) {
            for (int c = 0; c < TextCellWidth; ++c) {
                const Pixel p = face_[cell.Y + r][cell.X + c];
                EXPECT_LE(std::max({p.R, p.G, p.B}), 80)
                    << "cell " << cell.X << "," << cell.Y << " pixel " << c << "," << r;
                EXPECT_FALSE(IsBlack(p)) << "see-through pixel in a readout window";
            }
        }
    }
}

TEST_P(Faces_, TicksSitAtTheNeedleAnglesAndNowhereBetween) {
    const Face& f = GetParam();
    const FormatGeometry& g = Geometry();
    struct Scale {
        const char* name;
        Point centre;
        double radius, zero, step;
    } scales[] = {{"processor", g.dials[ProcessorDial].hub, f.cpuScale, f.cpuZero, f.cpuStep},
                  {"memory", g.dials[MemoryDial].hub, f.memScale, f.memZero, f.memStep}};
    for (const Scale& s : scales) {
        // Any red pixel on the scale radius within a pixel of the angle.
        auto redNear = [&](double deg, bool* hidden) {
            bool red = false;
            *hidden = false;
            for (double off : {-1.0, 0.0, 1.0}) {
                const double a = deg * std::numbers::pi / 180 + off / s.radius;
                const double x = s.centre.X + s.radius * std::cos(a);
                const double y = s.centre.Y + s.radius * std::sin(a);
                if (!Inside(x, y)) continue;
                // The processor dial stands in front of the memory dial's low end.
                if (s.centre == g.dials[MemoryDial].hub &&
                    std::hypot(x - g.dials[ProcessorDial].hub.X, y - g.dials[ProcessorDial].hub.Y) <
                        f.cpuOuter + 1) {
                    *hidden = true;
                    continue;
                }
                red = red || IsRed(At(x, y));
            }
            return red;
        };
        int shown = 0;
        for (int k = 0; k <= 10; ++k) {
            bool hidden = false;
            const bool red = redNear(s.zero + k * s.step, &hidden);
            if (!hidden) {
                EXPECT_TRUE(red) << s.name << " tick at " << k * 10 << " %";
                ++shown;
            }
            if (k < 10) {
                EXPECT_FALSE(redNear(s.zero + (k + 0.5) * s.step, &hidden))
                    << s.name << " red between " << k * 10 << " and " << k * 10 + 10 << " %";
            }
        }
        EXPECT_GE(shown, 9) << s.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, Faces_, ::testing::ValuesIn(Faces),
                         [](const auto& info) { return info.param.format ? "Large" : "Small"; });

TEST(ProgramIcon, HoldsTheFiveSmallIconSizesWithAlphaAndMatchingMasks) {
    // The sizes Windows asks for at scales of 100 % to 300 %, each drawn for
    // its size: the tray never shows a picture scaled up.
    constexpr int Sizes[] = {16, 20, 24, 32, 48};
    constexpr std::size_t Count = std::size(Sizes), Dib = 6 + 16 * Count;
    const auto f = ReadResource("dialvane.ico");
    ASSERT_GE(f.size(), Dib);
    EXPECT_EQ(U16At(f, 0), 0);
    EXPECT_EQ(U16At(f, 2), 1);  // icon
    ASSERT_EQ(U16At(f, 4), Count);

    std::size_t next = Dib;  // the images follow the directory without gaps
    for (std::size_t i = 0; i < Count; ++i) {
        const int size = Sizes[i];
        SCOPED_TRACE(size);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(f[entry], size);
        EXPECT_EQ(f[entry + 1], size);
        EXPECT_EQ(U16At(f, entry + 4), 1);
        EXPECT_EQ(U16At(f, entry + 6), 32);
        const std::size_t stride = (std::size_t(size) + 31) / 32 * 4;
        const std::size_t pixels = 40 + std::size_t(size * size) * 4;
        const std::size_t bytes = pixels + stride * std::size_t(size);
        EXPECT_EQ(U32At(f, entry + 8), bytes);
        const std::size_t dib = U32At(f, entry + 12);
        ASSERT_EQ(dib, next);
        next = dib + bytes;
        ASSERT_LE(next, f.size());
        EXPECT_EQ(U32At(f, dib), 40u);
        EXPECT_EQ(U32At(f, dib + 4), uint32_t(size));
        EXPECT_EQ(U32At(f, dib + 8), uint32_t(2 * size));  // colour and mask rows
        EXPECT_EQ(U16At(f, dib + 14), 32);
        EXPECT_EQ(U32At(f, dib + 16), 0u);

        // Rows are bottom-up; the mask marks exactly the fully clear pixels.
        const std::size_t colour = dib + 40, mask = dib + pixels;
        const auto alpha = [&](int row, int col) {
            return f[colour + std::size_t(row * size + col) * 4 + 3];
        };
        int clear = 0, opaque = 0;
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                const bool masked = f[mask + std::size_t(row) * stride + std::size_t(col / 8)] &
                                    (0x80 >> (col % 8));
                EXPECT_EQ(masked, alpha(row, col) == 0) << col << "," << row;
                clear += alpha(row, col) == 0;
                opaque += alpha(row, col) == 255;
            }
        }
        EXPECT_EQ(alpha(0, 0), 0) << "corner is clear";
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << "centre is opaque";
        // A disc fills about pi/4 of its square; the corners stay clear.
        EXPECT_GT(clear, size * size / 10);
        EXPECT_GT(opaque, size * size / 2);
    }
    EXPECT_EQ(next, f.size());
}

}  // namespace
}  // namespace dialvane
