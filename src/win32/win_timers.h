#pragma once
// The program's three timers, all on the main window's message queue. Their
// WM_TIMER messages carry the timer's key.

#include <windows.h>

#include <optional>

#include "platform/timers.h"

namespace dialvane {

class WinTimers : public Timers {
  public:
    explicit WinTimers(HWND window) : window_(window) {}

    void StartTimer(TimerId timer, unsigned intervalMs) override;
    void StopTimer(TimerId timer) override;

    // The timer of a WM_TIMER's key; nullopt for a key that is none of ours.
    static std::optional<TimerId> TimerOfKey(UINT_PTR key);

  private:
    HWND window_;
};

}  // namespace dialvane
