#pragma once
// The six values of the settings file, held once for the whole program:
// format, transparency step, always on top, location, smooth pointing.

#include <cstdint>
#include <string>

#include "types/point.h"

namespace dialvane {

struct Settings {
    int32_t PicSize = 0;         // 0 small, 1 large
    std::string DoorKijk = "0";  // transparency step 0 to 4, held as the text read
    std::string OnTop = "0";     // exactly "0" is not on top; any other text is
    TPoint CurrentLocation;      // small-format top-left; X + Y = 0 stands for the default
    bool SmoothPointing = true;
    friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace dialvane
