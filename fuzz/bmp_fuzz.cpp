// Fuzzes the bitmap decoder of the dial faces: any bytes either decode or are
// refused with its own error, and a decoded picture survives our encoder.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "check.h"
#include "gauge/bmp.h"

using namespace dialvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    PixelBuffer picture;
    try {
        picture = DecodeBmp(file);
    } catch (const std::runtime_error&) {
        return 0;  // refused: the only way out for what is not a picture
    }
    FUZZ_CHECK(picture.Width() > 0 && picture.Height() > 0);
    // Every pixel came from at least three bytes of the file.
    FUZZ_CHECK(uint64_t(picture.Width()) * uint64_t(picture.Height()) * 3 <= size);
    FUZZ_CHECK(DecodeBmp(EncodeBmp24(picture)) == picture);
    return 0;
}
