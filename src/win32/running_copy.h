#pragma once
// One running gauge per settings file in the user's session. The first start
// holds a named mutex in the session's namespace; a later start sends a
// registered message to the running copy's main window, which shows the gauge,
// and ends before it makes a window, a tray icon or a settings file.

#include <windows.h>

#include <optional>
#include <string>

#include "win32/instance_mutex.h"

namespace dialvane {

// The running copy's answer to the message: it has shown its gauge. Main
// windows of other gauges do not know the message and answer 0.
inline constexpr LRESULT AnotherStartShown = 1;

class RunningCopy {
  public:
    // For the gauge that saves `settingsPath` (nullopt: no file, no guard).
    // The file system does not tell "Dialvane.ini" from "dialvane.ini", so
    // neither does the guard.
    explicit RunningCopy(const std::optional<std::string>& settingsPath);

    enum class Outcome {
        Run,         // this start is the running copy, or no guard can be had
        HandedOver,  // the running copy has shown its gauge
        NoAnswer,    // a copy held the mutex but its main window never answered
    };
    // Takes the mutex or hands this start over to the running copy, waiting
    // a few seconds for one that is still coming up or going away.
    Outcome Claim();

    // The message a later start sends; the running copy's main window
    // answers it with AnotherStartShown. 0 without a guard.
    UINT Message() const { return message_; }

  private:
    std::optional<InstanceMutex> mutex_;
    UINT message_ = 0;
};

}  // namespace dialvane
