// Fuzzes the display scale's readers: the X resource database (any X client
// may set it) and the scale variables, cut from the bytes at their NULs.
// Whatever they hold, the scale is a finite number the gauge can be drawn
// at, and a later Xft.dpi entry always decides.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "linux/display_scale.h"

using namespace dialvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    std::string_view rest = bytes;
    for (auto& part : parts) {
        const size_t cut = rest.find('\0');
        part = rest.substr(0, cut);
        rest = cut == rest.npos ? std::string_view() : rest.substr(cut + 1);
    }
    const DesktopScaleTexts texts = {std::string(parts[0]), std::string(parts[1]),
                                     std::string(parts[2])};
    for (int index : {0, 1, 7}) {
        const double scale = DisplayScale(texts, "screen", index);
        FUZZ_CHECK(std::isfinite(scale) && scale >= 1 && scale <= MaxDisplayScale);
    }
    for (const double unit : {1.0, 96.0}) {
        const double factor = ScaleFactor(parts[1], unit);
        FUZZ_CHECK(factor == 1 || (factor >= 1 / MaxDisplayScale && factor <= MaxDisplayScale));
    }
    const double screen = ScreenScaleFactor(parts[2], parts[1], 0);
    FUZZ_CHECK(screen == 1 || (screen >= 1 / MaxDisplayScale && screen <= MaxDisplayScale));

    FUZZ_CHECK(XResourceValue(bytes + "\nXft.dpi:\t192\n", "Xft.dpi") == "192");
    FUZZ_CHECK(DisplayScale({bytes + "\nXft.dpi:\t144\n", "", ""}, "screen", 0) == 1.5);
    return 0;
}
