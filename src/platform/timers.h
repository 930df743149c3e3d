#pragma once
// The program's three timers; their ticks arrive as Events::OnTimer.

#include "platform/events.h"

namespace dialvane {

class Timers {
  public:
    virtual ~Timers() = default;
    // Starting an enabled timer restarts it with the new interval.
    virtual void StartTimer(TimerId timer, unsigned intervalMs) = 0;
    virtual void StopTimer(TimerId timer) = 0;
};

}  // namespace dialvane
