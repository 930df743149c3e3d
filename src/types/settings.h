#pragma once
// The values of the settings file: format, transparency step, always on top,
// location, smooth pointing. The program holds them once, in its state.

#include <cstdint>
#include <string>

#include "types/point.h"

namespace dialvane {

struct Settings {
    int32_t Format = 0;           // 0 small, 1 large
    int32_t Step = 0;             // transparency step 0 to 4
    std::string OnTopText = "0";  // exactly "0" is not on top; any other text is, kept as read
    Point Location;               // small-format top-left; X + Y = 0 stands for the default
    bool SmoothPointing = true;
    bool AlwaysOnTop() const { return OnTopText != "0"; }
    friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace dialvane
