#pragma once
// The lock that marks the running copy of a gauge. It lies beside the
// settings file it guards, so every start that would save that file finds it,
// whatever its session's environment says, and only a user who may write
// there can make it. No Qt here.

#include <optional>
#include <string>

#include "linux/unique_fd.h"

namespace dialvane {

// The folder `name` in `base`, made with mode 0700 when missing. Taken only
// when it is a folder itself (not a link), owned by this user and closed to
// everybody else: what another user could plant there (a socket, a link to a
// file of ours) is never used. nullopt otherwise.
std::optional<std::string> PrivateFolderIn(const std::string& base, const std::string& name);

// The folder for the running copy's socket in this session: "dialvane" in
// $XDG_RUNTIME_DIR, else (unset, or no private folder there) "dialvane-<uid>"
// in /tmp. Later starts find the socket through the lock, not through this.
std::optional<std::string> RunningCopyFolder();

// The settings file that `settingsPath` names in the end: links followed, the
// folder's spelling resolved ("//", "/./", a linked folder). The path as given
// where its folder cannot be resolved.
std::string RealSettingsPath(const std::string& settingsPath);

class InstanceLock {
  public:
    // The lock of the gauge that saves `settingsPath`: the file
    // RealSettingsPath + ".lock", made (mode 0600) when missing, never
    // opened through a link; programs that the gauge starts do not inherit
    // it. Where no such file is there and none can be made (a read-only
    // folder), the folder itself is locked.
    explicit InstanceLock(const std::string& settingsPath);

    // True when the lock can be taken; else Problem() says why not (a
    // link, a file of another user, a folder that cannot be opened).
    bool Usable() const { return bool(fd_); }
    const std::string& Problem() const { return problem_; }
    // The lock file, or the folder where that is what is locked.
    const std::string& Path() const { return path_; }

    // True once this process holds the lock; it keeps it while the object
    // lives. The kernel lets go of it when the process ends, however it
    // ends, so a killed copy leaves nothing that blocks the next start.
    bool TryTake();
    bool Held() const { return held_; }

    // The holder writes where later starts reach it (one line, no newline
    // in it); false where the lock file cannot be written.
    bool Record(const std::string& address);
    // What the holder wrote; nullopt when nothing whole is there yet.
    std::optional<std::string> Recorded() const;

  private:
    UniqueFd fd_;
    std::string path_;
    std::string problem_;
    bool held_ = false;
};

}  // namespace dialvane
