// SetTimer keys of the three timers.

#include "win32/win_timers.h"

namespace dialvane {
namespace {

constexpr TimerId kTimers[] = {TimerId::Sampling, TimerId::Refresh, TimerId::Animation};

// Key 0 is no timer to SetTimer; the keys start at 1.
UINT_PTR KeyOf(TimerId timer) {
    return UINT_PTR(timer) + 1;
}

}  // namespace

void WinTimers::StartTimer(TimerId timer, unsigned intervalMs) {
    // SetTimer with a key in use replaces that timer: a restart.
    SetTimer(window_, KeyOf(timer), intervalMs, nullptr);
}

void WinTimers::StopTimer(TimerId timer) {
    KillTimer(window_, KeyOf(timer));
}

std::optional<TimerId> WinTimers::TimerOfKey(UINT_PTR key) {
    for (TimerId timer : kTimers) {
        if (KeyOf(timer) == key) return timer;
    }
    return std::nullopt;
}

}  // namespace dialvane
