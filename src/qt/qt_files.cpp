// Folders and files with Qt's file classes; whole-file replacement of the settings
// by a file that gets its name only when it is complete.

#include "qt_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>

#include "linux/autostart_file.h"
#include "linux/plain_file.h"
#include "linux/unique_fd.h"
#include "linux/xdg_dirs.h"
#include "platform/errors.h"

namespace dialvane {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw IoError(what + " " + path + ": " + std::strerror(error));
}

}  // namespace

std::optional<std::string> QtFiles::LocalAppDataPath() {
    return ConfigHome();
}

bool QtFiles::DirectoryExists(const std::string& path) {
    // QFileInfo follows links, so a link to a folder counts.
    return !path.empty() && QFileInfo(Q(path)).isDir();
}

bool QtFiles::CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    // A fresh account may have no ~/.config yet. The base folder is made as
    // the XDG rules ask (private to the user); any other missing level still
    // fails, as only the last level is ours to create.
    const QString parent = QFileInfo(Q(path)).path();
    if (const auto home = ConfigHome(); home && parent == QDir::cleanPath(Q(*home))) {
        std::string error;
        if (!QFileInfo(parent).isDir() && !MakeFolders(*home, error)) return false;
    }
    return QDir().mkdir(Q(path));
}

bool QtFiles::FileExists(const std::string& path) {
    return !path.empty() && QFileInfo(Q(path)).isFile();
}

std::optional<std::string> QtFiles::ReadFile(const std::string& path) {
    return ReadRegularFile(path, MaxReadFileSize);
}

void QtFiles::SaveFile(const std::string& path, const std::string& contents) {
    // The mode bits, not access(): root may write anywhere, but a file made
    // read-only by its owner stays unchanged, as on Windows.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !(st.st_mode & S_IWUSR)) {
        throw IoError("Cannot write " + path + ": the file is read-only");
    }
    if (!exists && errno != ENOENT) Fail("Cannot write", path, errno);
    // Only a plain file is ever replaced: a link to /dev/null, a FIFO or a
    // device under the settings' name stays what it is.
    if (exists && !S_ISREG(st.st_mode)) {
        throw IoError("Cannot write " + path + ": it is not a plain file; the settings are kept " +
                      "until the gauge ends, but not saved");
    }

    // Through a link to the file it names, which stays a link.
    const QString canonical = QFileInfo(Q(path)).canonicalFilePath();
    const std::string target = canonical.isEmpty() ? path : canonical.toStdString();
    const std::string folder = QFileInfo(Q(target)).absolutePath().toStdString();
    const std::string temporary = target + ".tmp";
    const mode_t mode = exists ? (st.st_mode & 07777) : 0666;

    // A file without a name until it is whole: a save killed while writing
    // leaves nothing behind. Only where the file system cannot make one is
    // it written under the fixed name, made afresh by each save and never
    // through a link planted there.
    bool named = false;
    UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!fd && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        fd.reset(CreateFreshFile(temporary, mode));
        named = true;
    }
    if (!fd) Fail("Cannot write", path, errno);
    const auto failAndRemove = [&](int error) {
        if (named) ::unlink(temporary.c_str());
        Fail("Cannot write", path, error);
    };
    if ((exists && ::fchmod(fd.get(), mode) != 0) || !WriteAll(fd.get(), contents) ||
        ::fdatasync(fd.get()) != 0) {
        failAndRemove(errno);
    }
    if (!named) {
        // The temporary name of a save killed before its rename is taken over.
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        const auto link = [&] {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(),
                            AT_SYMLINK_FOLLOW) == 0;
        };
        if (!link() && !(errno == EEXIST && ::unlink(temporary.c_str()) == 0 && link())) {
            Fail("Cannot write", path, errno);
        }
        named = true;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) failAndRemove(errno);
}

}  // namespace dialvane
