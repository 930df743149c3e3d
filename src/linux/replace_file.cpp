// The one-step file replacement: an unnamed or freshly made file beside the
// old one, flushed, then renamed over it.

#include "linux/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "linux/path_parts.h"
#include "linux/plain_file.h"
#include "linux/unique_fd.h"

namespace dialvane {
namespace {

// A name beside `temporary` that nothing holds yet, for when `temporary`
// is taken by what cannot be removed.
std::string AnotherName(const std::string& temporary) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = temporary + "-";
    for (int i = 0; i < 8; ++i) name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

constexpr int NameTries = 100;

// Makes a file under a name of its own beside `temporary` with `make`, which
// answers false with errno set; another name is tried only while the one
// tried was taken. The name made, or "" with errno set.
template <class Make>
std::string UnderAnotherName(const std::string& temporary, Make make) {
    for (int tries = 0; tries < NameTries; ++tries) {
        const std::string name = AnotherName(temporary);
        if (make(name)) return name;
        if (errno != EEXIST) break;
    }
    return "";
}

// The temporary name is taken by what cannot be taken over (a folder).
bool TakenForGood(int error) {
    return error == EISDIR || error == EPERM || error == EEXIST;
}

}  // namespace

bool WriteAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& contents, mode_t mode, NewFileMode how,
                 std::string* failedAt) {
    std::string temporary = path + ".tmp";
    const auto fail = [&](const std::string& at) {
        if (failedAt) *failedAt = at;
        return false;
    };

    // A file without a name until it is whole: a save killed while writing
    // leaves nothing behind.
    bool named = false;
    UniqueFd fd(::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!fd && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        fd.reset(CreateFreshFile(temporary, mode));
        if (!fd && TakenForGood(errno)) {
            const std::string other = UnderAnotherName(temporary, [&](const std::string& name) {
                fd.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                mode));
                return bool(fd);
            });
            if (fd) temporary = other;
        }
        named = true;
    }
    if (!fd) return fail(named ? temporary : FolderOf(path));
    // Leaves errno as the failure set it.
    const auto failAndRemove = [&](const std::string& at) {
        const int error = errno;
        if (named) ::unlink(temporary.c_str());
        errno = error;
        return fail(at);
    };
    if ((how == NewFileMode::Exact && ::fchmod(fd.get(), mode) != 0) ||
        !WriteAll(fd.get(), contents) || ::fsync(fd.get()) != 0) {
        return failAndRemove(path);
    }
    if (!named) {
        // The temporary name of a save killed before its rename is taken over.
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        const auto link = [&](const std::string& name) {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        };
        if (!link(temporary) &&
            !(errno == EEXIST && ::unlink(temporary.c_str()) == 0 && link(temporary))) {
            const std::string other = TakenForGood(errno) ? UnderAnotherName(temporary, link) : "";
            if (other.empty()) return fail(temporary);
            temporary = other;
        }
        named = true;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) return failAndRemove(path);
    return true;
}

}  // namespace dialvane
