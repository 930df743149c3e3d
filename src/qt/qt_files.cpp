// Folders and files with Qt's file classes; the settings file is replaced in
// one step by the Linux layer's writer.

#include "qt/qt_files.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>

#include "linux/autostart_file.h"
#include "linux/plain_file.h"
#include "linux/replace_file.h"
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
    // A new file gets the mode bits of a file made afresh, a replaced one keeps its own.
    const bool replaced =
        exists ? ReplaceFile(target, contents, st.st_mode & 07777, NewFileMode::Exact)
               : ReplaceFile(target, contents, 0666, NewFileMode::LessUmask);
    if (!replaced) Fail("Cannot write", path, errno);
}

}  // namespace dialvane
