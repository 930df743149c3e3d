#pragma once
// The soft limit on open descriptors that programs started by the gauge get:
// the one the gauge itself was started with. The gauge raises its own limit to
// keep /proc files open; a started program must not inherit the raised one.

#include <cstdint>

namespace dialvane {

// Notes the soft limit in force now as the one to hand on. Call once at start,
// before anything raises it; until then started programs get the current limit.
void RememberStartingDescriptorLimit();

// While one lives, the process's soft limit is the remembered one, so that a
// program started meanwhile inherits it; the limit in force before comes back
// after. Descriptors already open above the lowered limit stay usable.
class StartingDescriptorLimit {
  public:
    StartingDescriptorLimit();
    ~StartingDescriptorLimit();
    StartingDescriptorLimit(const StartingDescriptorLimit&) = delete;
    StartingDescriptorLimit& operator=(const StartingDescriptorLimit&) = delete;

  private:
    uint64_t restore_ = 0;
    bool lowered_ = false;
};

}  // namespace dialvane
