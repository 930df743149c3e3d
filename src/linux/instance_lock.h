#pragma once
// The lock that marks the running copy of a gauge, in a folder of the user's
// own. No Qt here.

#include <optional>
#include <string>

#include "linux/unique_fd.h"

namespace dialvane {

// The folder `name` in `base`, made with mode 0700 when missing. Taken only
// when it is a folder itself (not a link), owned by this user and closed to
// everybody else: what another user could plant there (a socket, a link to a
// file of ours) is never used. nullopt otherwise.
std::optional<std::string> PrivateFolderIn(const std::string& base, const std::string& name);

// The folder of the user's running copies: "dialvane" in $XDG_RUNTIME_DIR,
// else (unset, or no private folder there) "dialvane-<uid>" in /tmp. /tmp
// rather than the configuration folder: that may live on a network file
// system, where locks and sockets are not to be trusted, and it outlives a
// reboot; /tmp is local and sticky, so nobody else can move our folder away.
std::optional<std::string> RunningCopyFolder();

class InstanceLock {
  public:
    // The lock file at `path`, made (mode 0600) when missing, never opened
    // through a link; programs that the gauge starts do not inherit it.
    explicit InstanceLock(const std::string& path);

    // False when the file could not be opened: no lock can be had.
    bool Usable() const { return bool(fd_); }
    // True once this process holds the lock; it keeps it while the object
    // lives. The kernel lets go of it when the process ends, however it
    // ends, so a killed copy leaves nothing that blocks the next start.
    bool TryTake();
    bool Held() const { return held_; }

  private:
    UniqueFd fd_;
    bool held_ = false;
};

}  // namespace dialvane
