// The running copy's lock: flock on a file in a private folder.

#include "linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "linux/xdg_dirs.h"

namespace dialvane {

std::optional<std::string> PrivateFolderIn(const std::string& base, const std::string& name) {
    const std::string path = base + "/" + name;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> RunningCopyFolder() {
    if (const auto runtime = RuntimeDir()) {
        if (auto folder = PrivateFolderIn(*runtime, "dialvane")) return folder;
    }
    return PrivateFolderIn("/tmp", "dialvane-" + std::to_string(::geteuid()));
}

InstanceLock::InstanceLock(const std::string& path)
    : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {}

bool InstanceLock::TryTake() {
    if (held_) return true;
    if (!fd_) return false;
    int result = 0;
    do {
        result = ::flock(fd_.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
    return held_;
}

}  // namespace dialvane
