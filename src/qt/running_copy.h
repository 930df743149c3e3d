#pragma once
// One running gauge per settings file. The first start holds the lock beside
// the settings file and, once the gauge is up, listens on a local socket
// whose path it records in the lock; a later start, from any session of the
// same user, sends "show" there and ends before it makes a window, a tray
// icon or a settings file.

#include <QLocalServer>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "linux/instance_lock.h"
#include "shell/another_start.h"

namespace dialvane {

class RunningCopy {
  public:
    // For the gauge that saves `settingsPath` (whose folder exists), shown on
    // `display`.
    RunningCopy(const std::string& settingsPath, std::string display);
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Takes the lock or hands this start over to the running copy, waiting
    // a few seconds for one that is still coming up or going away.
    ClaimResult Claim();

    // From now on a later start's request calls `show` and is then answered.
    // Only the holder of the lock listens.
    void Listen(std::function<void()> show);

    // At most this many later starts are served at once; one that sends no
    // request within RequestWaitMs is dropped.
    static constexpr int MaxServed = 8;
    static constexpr int RequestWaitMs = 2000;

  private:
    bool AskToShow();
    void Serve(class QLocalSocket* socket);

    std::string settingsPath_;
    std::string display_;
    InstanceLock lock_;
    std::string shownOn_;
    QLocalServer server_;
    int served_ = 0;
    std::function<void()> show_;
};

// The same X display however it is written: ":0", ":0.0" and "unix:0" agree.
bool SameDisplay(const std::string& a, const std::string& b);

}  // namespace dialvane
