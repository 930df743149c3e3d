#pragma once
// One running gauge per settings file, whatever the session. The first start
// holds the lock file beside the settings file (the settings file + ".lock",
// in the user's own data folder, where every session of the user finds it);
// where that file can be neither made nor opened, a named mutex in the
// session's namespace instead, keyed on the settings file's real path. A
// later start sends a registered message, keyed the same way, to the running
// copy's main window, which shows the gauge, and ends before it makes a
// window, a tray icon or a settings file.

#include <windows.h>

#include <optional>
#include <string>

#include "shell/another_start.h"
#include "win32/instance_mutex.h"
#include "win32/lock_file.h"

namespace dialvane {

// The running copy's answer to the message: it has shown its gauge. Main
// windows of other gauges do not know the message and answer 0.
inline constexpr LRESULT AnotherStartShown = 1;

class RunningCopy {
  public:
    // For the gauge that saves `settingsPath`, whose folder exists (nullopt:
    // no folder, no guard; the start-up says why). Every spelling of the path that reaches the same
    // file (another letter case, drive, link or junction) is the same gauge.
    explicit RunningCopy(const std::optional<std::string>& settingsPath);

    // Takes the guard or hands this start over to the running copy, waiting
    // a few seconds for one that is still coming up or going away: Run (also
    // where no guard can be had), HandedOver or NoAnswer (a copy holds the
    // guard but no main window answered).
    ClaimOutcome Claim();

    // The message a later start sends; the running copy's main window
    // answers it with AnotherStartShown. 0 without a guard.
    UINT Message() const { return message_; }

  private:
    // True once this process holds the lock file or, where that cannot be
    // had, the mutex.
    bool TryTake();

    std::optional<LockFile> lock_;
    std::optional<InstanceMutex> mutex_;
    std::wstring name_;  // of the mutex and the message
    UINT message_ = 0;
};

}  // namespace dialvane
