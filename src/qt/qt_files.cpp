// Folders and files with Qt's file classes; whole-file replacement for the settings.

#include "qt_files.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstring>

#include "linux/xdg_dirs.h"
#include "platform/errors.h"

namespace dialvane {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, const QString& why) {
    throw IoError(what + " " + path + ": " + why.toStdString());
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
    return !path.empty() && QDir().mkdir(Q(path));
}

bool QtFiles::FileExists(const std::string& path) {
    return !path.empty() && QFileInfo(Q(path)).isFile();
}

std::optional<std::string> QtFiles::ReadFile(const std::string& path) {
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return data.toStdString();
}

void QtFiles::SaveFile(const std::string& path, const std::string& contents) {
    // The mode bits, not access(): root may write anywhere, but a file made
    // read-only by its owner stays unchanged, as on Windows.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!(st.st_mode & S_IWUSR)) {
            throw IoError("Cannot write " + path + ": the file is read-only");
        }
    } else if (errno != ENOENT) {
        throw IoError("Cannot write " + path + ": " + std::strerror(errno));
    }

    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly)) Fail("Cannot write", path, file.errorString());
    const qint64 size = qint64(contents.size());
    if (file.write(contents.data(), size) != size) {
        const QString why = file.errorString();
        file.cancelWriting();
        Fail("Cannot write", path, why);
    }
    if (!file.commit()) Fail("Cannot save", path, file.errorString());
}

}  // namespace dialvane
