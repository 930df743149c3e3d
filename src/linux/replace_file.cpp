// The one-step file replacement: an unnamed or freshly made file beside the
// old one, flushed, then renamed over it.

#include "linux/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "linux/plain_file.h"
#include "linux/unique_fd.h"

namespace dialvane {
namespace {

// The folder that holds `path`: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

bool ReplaceFile(const std::string& path, const std::string& contents, mode_t mode,
                 NewFileMode how) {
    const std::string temporary = path + ".tmp";

    // A file without a name until it is whole: a save killed while writing
    // leaves nothing behind.
    bool named = false;
    UniqueFd fd(::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!fd && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        fd.reset(CreateFreshFile(temporary, mode));
        named = true;
    }
    if (!fd) return false;
    // Leaves errno as the failure set it.
    const auto failAndRemove = [&] {
        const int error = errno;
        if (named) ::unlink(temporary.c_str());
        errno = error;
        return false;
    };
    if ((how == NewFileMode::Exact && ::fchmod(fd.get(), mode) != 0) ||
        !WriteAll(fd.get(), contents) || ::fsync(fd.get()) != 0) {
        return failAndRemove();
    }
    if (!named) {
        // The temporary name of a save killed before its rename is taken over.
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        const auto link = [&] {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(),
                            AT_SYMLINK_FOLLOW) == 0;
        };
        if (!link() && !(errno == EEXIST && ::unlink(temporary.c_str()) == 0 && link())) {
            return false;
        }
        named = true;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) return failAndRemove();
    return true;
}

}  // namespace dialvane
