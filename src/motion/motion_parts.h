#pragma once
// What every motion of the gauge works with: the settings in force, the owner
// that keeps them, the gauge, its shadows and the windows they stand in. Each
// motion adds only the further parts its own job needs.

#include "types/settings.h"

namespace dialvane {

class Gauge;
class GaugeWindows;
class MotionOwner;
class Shadows;

struct MotionParts {
    const Settings& settings;  // kept by the owner
    MotionOwner& owner;
    Gauge& gauge;
    Shadows& shadows;
    GaugeWindows& windows;
};

}  // namespace dialvane
