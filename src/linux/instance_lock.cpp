// The running copy's lock: flock on a file beside the settings file.

#include "linux/instance_lock.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "linux/path_parts.h"
#include "linux/xdg_dirs.h"

namespace dialvane {
namespace {

// The longest address a holder records.
constexpr std::size_t MaxRecord = 4096;

std::optional<std::string> RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

}  // namespace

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

std::string RealSettingsPath(const std::string& settingsPath) {
    if (auto real = RealPath(settingsPath)) return *real;
    // Not there yet (or a dangling link): its folder, resolved, and its name.
    const auto folder = RealPath(FolderOf(settingsPath));
    if (!folder) return settingsPath;
    return (*folder == "/" ? "" : *folder) + "/" + FileNamePart(settingsPath);
}

InstanceLock::InstanceLock(const std::string& settingsPath)
    : path_(RealSettingsPath(settingsPath) + ".lock") {
    constexpr int Flags = O_NOFOLLOW | O_CLOEXEC;
    fd_.reset(::open(path_.c_str(), O_RDWR | O_CREAT | Flags, 0600));
    // A folder that takes no new file: an existing lock file still locks,
    // read only; else the folder itself.
    if (!fd_ && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        fd_.reset(::open(path_.c_str(), O_RDONLY | Flags));
        if (!fd_ && errno == ENOENT) {
            path_ = FolderOf(path_);
            fd_.reset(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }
    if (!fd_) {
        problem_ = errno == ELOOP ? path_ + " is a link" : path_ + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) {
        problem_ = path_ + ": " + std::strerror(errno);
    } else if (st.st_uid != ::geteuid()) {
        problem_ = path_ + " belongs to another user";
    } else if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        problem_ = path_ + " is not a plain file";
    }
    if (!problem_.empty()) fd_.reset();
}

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

bool InstanceLock::Record(const std::string& address) {
    if (!held_ || address.size() >= MaxRecord || address.find('\n') != std::string::npos) {
        return false;
    }
    const std::string line = address + "\n";
    return ::ftruncate(fd_.get(), 0) == 0 &&
           ::pwrite(fd_.get(), line.data(), line.size(), 0) == ssize_t(line.size());
}

std::optional<std::string> InstanceLock::Recorded() const {
    if (!fd_) return std::nullopt;
    std::string text(MaxRecord, '\0');
    const ssize_t n = ::pread(fd_.get(), text.data(), text.size(), 0);
    if (n <= 0) return std::nullopt;
    text.resize(std::size_t(n));
    const auto end = text.find('\n');
    if (end == std::string::npos || end == 0) return std::nullopt;
    return text.substr(0, end);
}

}  // namespace dialvane
