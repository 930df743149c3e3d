// Bitmap files: round trips, header fields and malformed input.

#include "gauge/bmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace dialvane {
namespace {

// Checks EncodeBmp24 and DecodeBmp against each other and against bytes laid out by hand. A round
// trip alone would miss a mistake that both share, so header fields are also read at fixed
// offsets, and Handmade builds files without the encoder. The little-endian helpers do no range
// check: a test must make the vector long enough before it reads or writes a field.
uint32_t U32At(const std::vector<uint8_t>& f, std::size_t at) {
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 |
           uint32_t(f[at + 3]) << 24;
}
uint16_t U16At(const std::vector<uint8_t>& f, std::size_t at) {
    return uint16_t(f[at] | f[at + 1] << 8);
}
// Overwrites four bytes that must already exist, low byte first; it never makes the vector longer.
void SetU32(std::vector<uint8_t>& f, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
}
void SetU16(std::vector<uint8_t>& f, std::size_t at, uint16_t v) {
    f[at] = uint8_t(v);
    f[at + 1] = uint8_t(v >> 8);
}

// Every pixel different, so a swapped row, column or channel shows.
PixelBuffer Pattern(int w, int h) {
    PixelBuffer p(w, h);
    // The values wrap at 256, yet pixels stay distinct at the widths used here: green depends on
    // the row alone, and since 7 is odd, blue repeats within a row only after 256 columns. The
    // fourth byte is 0 because decoding gives 0 there, and the round trip compares whole pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[y][x] = Pixel{uint8_t(x * 7 + y), uint8_t(y * 13 + 1), uint8_t(x * y + 200), 0};
    return p;
}

TEST(Bmp, RoundTripKeepsEveryPixelForAllRowPaddings) {
    // Widths 1..4 cover every padding of a 24-bit row (3, 2, 1, 0 bytes).
    for (int w : {1, 2, 3, 4, 5, 138, 193}) {
        const PixelBuffer p = Pattern(w, 3);
        EXPECT_EQ(DecodeBmp(EncodeBmp24(p)), p) << "width " << w;
    }
}

// A 24-bit file has no room for the fourth byte, so whatever it held comes back as 0.
TEST(Bmp, EncodeDropsAlphaAndDecodeClearsIt) {
    PixelBuffer p(2, 1);
    p[0][0] = Pixel{1, 2, 3, 0xFF};
    p[0][1] = Pixel{4, 5, 6, 0x80};
    const PixelBuffer back = DecodeBmp(EncodeBmp24(p));
    EXPECT_EQ(back[0][0], (Pixel{1, 2, 3, 0}));
    EXPECT_EQ(back[0][1], (Pixel{4, 5, 6, 0}));
}

// A row is three bytes per pixel rounded up to a multiple of four: 138 * 3 = 414 becomes 416, and
// 416 * 105 = 43680; 193 * 3 = 579 becomes 580, and 580 * 148 = 85840.
TEST(Bmp, HeaderFieldsOfBothFaceSizes) {
    struct Case {
        int w, h;
        uint32_t imageBytes;
        int stride;
    } cases[] = {{138, 105, 43680, 416}, {193, 148, 85840, 580}};
    for (const auto& c : cases) {
        const auto f = EncodeBmp24(PixelBuffer(c.w, c.h));
        // Must hold before the fields are read, as U32At goes up to byte 53.
        ASSERT_EQ(f.size(), 54u + c.imageBytes);
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        EXPECT_EQ(U32At(f, 2), 54u + c.imageBytes);  // file size
        EXPECT_EQ(U32At(f, 6), 0u);                  // reserved
        EXPECT_EQ(U32At(f, 10), 54u);                // pixel data offset
        EXPECT_EQ(U32At(f, 14), 40u);                // information header size
        EXPECT_EQ(int32_t(U32At(f, 18)), c.w);
        EXPECT_EQ(int32_t(U32At(f, 22)), c.h);  // positive: bottom-up
        EXPECT_EQ(U16At(f, 26), 1);             // planes
        EXPECT_EQ(U16At(f, 28), 24);            // bits per pixel
        EXPECT_EQ(U32At(f, 30), 0u);            // BI_RGB
        EXPECT_EQ(U32At(f, 34), c.imageBytes);
        // Horizontal resolution in pixels per metre, followed by the vertical one.
        EXPECT_EQ(U32At(f, 38), 2867u);
        EXPECT_EQ(U32At(f, 42), 2867u);
        EXPECT_EQ(U32At(f, 46), 0u);  // colours used
        EXPECT_EQ(U32At(f, 50), 0u);  // colours important
        // Checks the table's own numbers, not the encoder.
        EXPECT_EQ(c.imageBytes, uint32_t(c.stride * c.h));
    }
}

TEST(Bmp, EncodeWritesRowsBottomUpInBlueGreenRedOrderWithZeroPadding) {
    PixelBuffer p(1, 2);
    p[0][0] = Pixel{10, 20, 30, 0};  // top row
    p[1][0] = Pixel{40, 50, 60, 0};  // bottom row
    const auto f = EncodeBmp24(p);
    // One pixel takes three bytes plus one of padding, so two rows make 8 bytes.
    ASSERT_EQ(f.size(), 54u + 8u);
    const std::vector<uint8_t> data(f.begin() + 54, f.end());
    EXPECT_EQ(data, (std::vector<uint8_t>{40, 50, 60, 0, 10, 20, 30, 0}));
}

TEST(Bmp, EncodeRejectsAnEmptyPicture) {
    EXPECT_THROW(EncodeBmp24(PixelBuffer()), std::invalid_argument);
}

// A hand-built file, independent of the encoder.
std::vector<uint8_t> Handmade(int w, int h, int bpp, const std::vector<uint8_t>& pixelData) {
    // Fields not set below stay 0, among them the compression at 30 (none) and the image size at
    // 34. The tests expect such files to decode, so the decoder may not insist on an image size.
    std::vector<uint8_t> f(54, 0);
    f[0] = 'B';
    f[1] = 'M';
    SetU32(f, 2, uint32_t(54 + pixelData.size()));
    SetU32(f, 10, 54);
    SetU32(f, 14, 40);
    SetU32(f, 18, uint32_t(w));
    // A negative height marks a top-down file and is stored as two's complement: -2 becomes
    // 0xFFFFFFFE.
    SetU32(f, 22, uint32_t(h));
    SetU16(f, 26, 1);
    SetU16(f, 28, uint16_t(bpp));
    // resize + copy: GCC 12 warns wrongly about inserting an empty range here.
    f.resize(54 + pixelData.size());
    std::copy(pixelData.begin(), pixelData.end(), f.begin() + 54);
    return f;
}

// All four rows describe the same picture, so one set of expectations serves them. The 99 in the
// 32-bit data is the fourth byte of each pixel, which has to come back as 0.
TEST(Bmp, DecodesTopDownAndBottomUpAnd32Bit) {
    struct Case {
        const char* name;
        int h, bpp;
        std::vector<uint8_t> data;
    } cases[] = {
        // 2 x 2; rows of 24-bit data padded to 8 bytes.
        {"24 bottom-up", 2, 24, {5, 6, 7, 8, 9, 10, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}},
        {"24 top-down", -2, 24, {1, 2, 3, 4, 5, 6, 0, 0, 5, 6, 7, 8, 9, 10, 0, 0}},
        {"32 bottom-up", 2, 32, {5, 6, 7, 99, 8, 9, 10, 99, 1, 2, 3, 99, 4, 5, 6, 99}},
        {"32 top-down", -2, 32, {1, 2, 3, 99, 4, 5, 6, 99, 5, 6, 7, 99, 8, 9, 10, 99}},
    };
    for (const auto& c : cases) {
        const PixelBuffer p = DecodeBmp(Handmade(2, c.h, c.bpp, c.data));
        ASSERT_EQ(p.Width(), 2) << c.name;
        ASSERT_EQ(p.Height(), 2) << c.name;
        EXPECT_EQ(p[0][0], (Pixel{1, 2, 3, 0})) << c.name;
        EXPECT_EQ(p[0][1], (Pixel{4, 5, 6, 0})) << c.name;
        EXPECT_EQ(p[1][0], (Pixel{5, 6, 7, 0})) << c.name;
        EXPECT_EQ(p[1][1], (Pixel{8, 9, 10, 0})) << c.name;
    }
}

TEST(Bmp, FollowsThePixelDataOffset) {
    // A larger header and a gap before the pixels, as other writers produce.
    std::vector<uint8_t> f = Handmade(1, 1, 24, {});
    // The headers now end at 14 + 108 = 122, and a gap of two bytes puts the pixels at 124, in a
    // file of 128 bytes. The 0xEE filler shows up in the result if pixels are read from 54 or 122
    // instead. The file size field still says 54, and decoding has to work all the same.
    SetU32(f, 14, 108);
    f.resize(14 + 108 + 6, 0xEE);
    SetU32(f, 10, 14 + 108 + 2);
    f[124] = 7;
    f[125] = 8;
    f[126] = 9;
    f[127] = 0;
    EXPECT_EQ(DecodeBmp(f)[0][0], (Pixel{7, 8, 9, 0}));
}

TEST(Bmp, MalformedOrCutShortInputThrows) {
    const auto good = EncodeBmp24(Pattern(3, 2));
    // Without this, a throw below could come from the base file and not from the damage done to
    // it.
    ASSERT_NO_THROW(DecodeBmp(good));
    struct Case {
        const char* name;
        void (*spoil)(std::vector<uint8_t>&);
    } cases[] = {
        {"empty", [](auto& f) { f.clear(); }},
        {"file header only", [](auto& f) { f.resize(14); }},
        {"info header cut", [](auto& f) { f.resize(40); }},
        {"last pixel byte missing", [](auto& f) { f.pop_back(); }},
        {"no signature", [](auto& f) { f[0] = 'X'; }},
        {"small info header", [](auto& f) { SetU32(f, 14, 12); }},
        {"info header past end", [](auto& f) { SetU32(f, 14, 4000); }},
        {"two planes", [](auto& f) { SetU16(f, 26, 2); }},
        {"8 bits per pixel", [](auto& f) { SetU16(f, 28, 8); }},
        {"RLE compressed", [](auto& f) { SetU32(f, 30, 1); }},
        {"bitfields on 24 bits", [](auto& f) { SetU32(f, 30, 3); }},
        {"zero width", [](auto& f) { SetU32(f, 18, 0); }},
        {"negative width", [](auto& f) { SetU32(f, 18, uint32_t(-3)); }},
        {"zero height", [](auto& f) { SetU32(f, 22, 0); }},
        {"most negative height", [](auto& f) { SetU32(f, 22, 0x80000000u); }},
        {"huge width", [](auto& f) { SetU32(f, 18, 0x7FFFFFFFu); }},
        {"huge height", [](auto& f) { SetU32(f, 22, 0x7FFFFFFFu); }},
        {"offset into headers", [](auto& f) { SetU32(f, 10, 20); }},
        {"offset past end", [](auto& f) { SetU32(f, 10, uint32_t(f.size() + 1)); }},
        {"offset near 4 GiB", [](auto& f) { SetU32(f, 10, 0xFFFFFFF0u); }},
    };
    // Some of these values are chosen to trip 32-bit arithmetic: 0xFFFFFFF0 plus the 24 pixel
    // bytes wraps to 8, 0x7FFFFFFF * 3 does not fit, and the most negative height has no positive
    // counterpart.
    for (const auto& c : cases) {
        // A fresh copy for each case, so that the damage does not add up.
        auto f = good;
        c.spoil(f);
        EXPECT_THROW(DecodeBmp(f), std::runtime_error) << c.name;
    }
}

TEST(Bmp, ThirtyTwoBitBitfieldsNeedThePlainMasks) {
    std::vector<uint8_t> f = Handmade(1, 1, 32, {});
    SetU32(f, 14, 56);  // header with room for the masks
    SetU32(f, 30, 3);
    // Has to come before the masks are written, since they lie at 54 to 65, beyond the 54 bytes
    // Handmade returns.
    f.resize(14 + 56, 0);
    SetU32(f, 54, 0x00FF0000u);
    SetU32(f, 58, 0x0000FF00u);
    SetU32(f, 62, 0x000000FFu);
    SetU32(f, 10, 14 + 56);
    f.insert(f.end(), {3, 2, 1, 0});
    // With these masks the bytes 3, 2, 1, 0 form 0x00010203, so blue is 3 and red is 1, the same
    // order as in a file without masks.
    EXPECT_EQ(DecodeBmp(f)[0][0], (Pixel{3, 2, 1, 0}));
    SetU32(f, 54, 0x000000FFu);  // red and blue swapped: not read
    SetU32(f, 62, 0x00FF0000u);
    EXPECT_THROW(DecodeBmp(f), std::runtime_error);
}

}  // namespace
}  // namespace dialvane
