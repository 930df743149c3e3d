// Reading and writing uncompressed Windows bitmap files.

#include "gauge/bmp.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "gauge/little_endian.h"

namespace dialvane {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiBitfields = 3;
constexpr int32_t PixelsPerMetre = 2867;

[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error("BMP: " + why);
}

// Every read is checked against the buffer, so a cut-short file throws
// instead of reading past its end.
class Reader {
  public:
    // Keeps a reference, so the vector must outlive the reader.
    explicit Reader(const std::vector<uint8_t>& data) : data_(data) {}

    uint32_t U32(std::size_t at) const {
        Need(at, 4);
        // Each byte is widened to unsigned first; shifting a promoted int left by 24 could reach
        // the sign bit.
        return uint32_t(data_[at]) | uint32_t(data_[at + 1]) << 8 | uint32_t(data_[at + 2]) << 16 |
               uint32_t(data_[at + 3]) << 24;
    }
    int32_t I32(std::size_t at) const { return int32_t(U32(at)); }
    uint16_t U16(std::size_t at) const {
        Need(at, 2);
        return uint16_t(data_[at] | data_[at + 1] << 8);
    }
    void Need(std::size_t at, std::size_t count) const {
        // Compares with the bytes left instead of adding `at` and `count`, a sum that could wrap;
        // the first test keeps the subtraction from going below zero.
        if (at > data_.size() || count > data_.size() - at) Fail("file is cut short");
    }

  private:
    const std::vector<uint8_t>& data_;
};

}  // namespace

// Every header check comes before the picture is allocated, so a short file claiming a huge size
// throws without claiming memory. The result has its top row first whichever way the file stores
// its rows.
PixelBuffer DecodeBmp(const std::vector<uint8_t>& file) {
    const Reader in(file);
    in.Need(0, FileHeaderSize);
    if (file[0] != 'B' || file[1] != 'M') Fail("no BM signature");
    const uint32_t dataOffset = in.U32(10);

    const uint32_t headerSize = in.U32(FileHeaderSize);
    if (headerSize < InfoHeaderSize) Fail("unsupported information header");
    // Longer headers are accepted and their extra fields ignored. This bound also keeps the sum of
    // the header sizes small when the data offset is compared with it below.
    in.Need(FileHeaderSize, headerSize);
    const int32_t width = in.I32(18);
    const int32_t height = in.I32(22);
    const uint16_t planes = in.U16(26);
    const uint16_t bitsPerPixel = in.U16(28);
    const uint32_t compression = in.U32(30);

    if (planes != 1) Fail("plane count is not 1");
    if (bitsPerPixel != 24 && bitsPerPixel != 32) Fail("only 24 and 32 bits per pixel are read");
    if (compression == BiBitfields && bitsPerPixel == 32) {
        // Uncompressed all the same, as long as the masks are the plain BGR layout.
        const std::size_t masks = FileHeaderSize + InfoHeaderSize;
        if (in.U32(masks) != 0x00FF0000u || in.U32(masks + 4) != 0x0000FF00u ||
            in.U32(masks + 8) != 0x000000FFu)
            Fail("unsupported colour masks");
    } else if (compression != BiRgb) {
        Fail("compressed bitmaps are not read");
    }
    if (width <= 0 || height == 0) Fail("empty or negative size");

    const bool topDown = height < 0;
    // Widened before negating, because INT32_MIN has no positive counterpart in 32 bits; it
    // becomes 2147483648 and is refused by the next check.
    const int64_t rows = topDown ? -int64_t(height) : int64_t(height);
    if (rows > INT32_MAX) Fail("height out of range");
    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes take 15, rounded up to 16.
    const uint64_t stride = (uint64_t(width) * bytesPerPixel + 3) & ~uint64_t(3);
    if (dataOffset < FileHeaderSize + headerSize) Fail("pixel data overlaps the headers");
    // The offset is tested first so that the subtraction can't wrap. Width and rows are both below
    // 2^31 and a pixel has at most 4 bytes, so the product fits in 64 bits.
    if (dataOffset > file.size() || stride * uint64_t(rows) > file.size() - dataOffset)
        Fail("pixel data is cut short");

    PixelBuffer picture(width, int(rows));
    for (int y = 0; y < int(rows); ++y) {
        // In a bottom-up file of 3 rows, picture row 0 comes from file row 2.
        const int fileRow = topDown ? y : int(rows) - 1 - y;
        const uint8_t* src = file.data() + dataOffset + std::size_t(fileRow) * stride;
        Pixel* dst = picture[y];
        for (int x = 0; x < width; ++x, src += bytesPerPixel)
            dst[x] = Pixel{src[0], src[1], src[2], 0};
    }
    return picture;
}

std::vector<uint8_t> EncodeBmp24(const PixelBuffer& picture) {
    const int width = picture.Width();
    const int height = picture.Height();
    if (width <= 0 || height <= 0) throw std::invalid_argument("BMP: empty picture");
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    const std::size_t imageSize = stride * std::size_t(height);
    const std::size_t offset = FileHeaderSize + InfoHeaderSize;
    // The file stores its sizes and offsets in 32 bits, so a larger total would be cut off.
    if (offset + imageSize > UINT32_MAX) throw std::invalid_argument("BMP: picture too large");

    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(offset + imageSize));
    Put32(out, 0);  // reserved
    Put32(out, uint32_t(offset));

    // The fields are appended one after another, so the order and width of these calls are the
    // file layout.
    Put32(out, InfoHeaderSize);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));  // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, BiRgb);
    Put32(out, uint32_t(imageSize));
    Put32(out, PixelsPerMetre);
    Put32(out, PixelsPerMetre);
    Put32(out, 0);  // no colour table
    Put32(out, 0);

    for (int y = height - 1; y >= 0; --y) {
        const Pixel* row = picture[y];
        for (int x = 0; x < width; ++x) {
            out.push_back(row[x].B);
            out.push_back(row[x].G);
            out.push_back(row[x].R);
        }
        // Pads with zeros up to the stride: one byte for a width of 5, none for a width of 4.
        out.resize(out.size() + (stride - std::size_t(width) * 3), 0);
    }
    return out;
}

}  // namespace dialvane
