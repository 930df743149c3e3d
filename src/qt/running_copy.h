#pragma once
// One running gauge per settings file. The first start holds a lock in the
// user's private runtime folder and, once the gauge is up, listens on a local
// socket beside it; a later start sends "show" there and ends, before it makes
// a window, a tray icon or a settings file.

#include <QLocalServer>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "linux/instance_lock.h"

namespace dialvane {

class RunningCopy {
  public:
    // For the gauge that saves `settingsPath` (nullopt: no file, no guard).
    explicit RunningCopy(const std::optional<std::string>& settingsPath);
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    enum class Outcome {
        Run,         // this start is the running copy, or no guard can be had
        HandedOver,  // the running copy took the request to show itself
        NoAnswer,    // a copy held the lock but never took the request
    };
    // Takes the lock or hands this start over to the running copy, waiting
    // a few seconds for one that is still coming up or going away.
    Outcome Claim();
    // From now on a later start's request calls `show` and is then answered.
    // Only the holder of the lock listens.
    void Listen(std::function<void()> show);

  private:
    void Serve(QLocalSocket* socket);

    std::optional<InstanceLock> lock_;
    QString socketPath_;
    QLocalServer server_;
    std::function<void()> show_;
};

}  // namespace dialvane
