// The autostart entry's file operations.

#include "autostart_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dialvane {
namespace {

bool Fail(std::string& error, const std::string& what, const std::string& path) {
    error = what + " " + path + ": " + std::strerror(errno);
    return false;
}

// Closes the descriptor and, unless kept, removes the temporary file.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string pattern) : name_(pattern.begin(), pattern.end()) {
        name_.push_back('\0');
        fd_ = ::mkstemp(name_.data());
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_ && fd_ >= 0) ::unlink(name_.data());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_; }
    const char* Name() const { return name_.data(); }
    void Keep() { kept_ = true; }

  private:
    std::vector<char> name_;
    int fd_ = -1;
    bool kept_ = false;
};

}  // namespace

bool MakeFolders(const std::string& folder, std::string& error) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return Fail(error, "Cannot create", part);
        }
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return Fail(error, "Cannot create", folder);
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return Fail(error, "Cannot create", folder);
    }
    return true;
}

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

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error) {
    TemporaryFile temp(path + ".XXXXXX");
    if (temp.Fd() < 0) return Fail(error, "Cannot write beside", path);
    if (!WriteAll(temp.Fd(), contents)) return Fail(error, "Cannot write", temp.Name());
    if (::fchmod(temp.Fd(), 0644) != 0 || ::fsync(temp.Fd()) != 0) {
        return Fail(error, "Cannot write", temp.Name());
    }
    if (::rename(temp.Name(), path.c_str()) != 0) return Fail(error, "Cannot replace", path);
    temp.Keep();
    return true;
}

bool RemoveFile(const std::string& path, std::string& error) {
    // Below something that is no folder there is nothing to remove either.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
        return Fail(error, "Cannot remove", path);
    }
    return true;
}

}  // namespace dialvane
