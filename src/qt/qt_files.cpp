// Folders and files with POSIX calls: a path is bytes, whatever its
// encoding, so none goes through a QString. The settings file is saved by the
// Linux layer's one writer.

#include "qt/qt_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "linux/autostart_file.h"
#include "linux/path_parts.h"
#include "linux/plain_file.h"
#include "linux/whole_file_save.h"
#include "linux/xdg_dirs.h"
#include "platform/errors.h"

namespace dialvane {
std::optional<std::string> QtFiles::AppDataFolder() {
    return ConfigHome();
}

bool QtFiles::DirectoryExists(const std::string& path) {
    // stat follows links, so a link to a folder counts.
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool QtFiles::CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    // A fresh account may have no ~/.config yet. The base folder is made as
    // the XDG rules ask (private to the user); any other missing level still
    // fails, as only the last level is ours to create.
    const std::string parent = FolderOf(path);
    if (const auto home = ConfigHome(); home && !DirectoryExists(parent)) {
        std::string error;
        // Spelled as FolderOf spells folders: no final "/".
        if (FolderOf(*home + "/x") == parent && !MakeFolders(*home, error)) return false;
    }
    return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(path));
}

bool QtFiles::FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> QtFiles::ReadFile(const std::string& path) {
    return ReadRegularFile(path, MaxReadFileSize);
}

void QtFiles::SaveFile(const std::string& path, const std::string& contents) {
    SaveFailure failure;
    if (SaveWholeFile(path, contents, 0666, NewFileMode::LessUmask, failure)) return;
    std::string text = SaveFailureText(path, failure);
    if (failure.kind == SaveFailure::Kind::NotPlainFile)
        text += "; the settings are kept until the gauge ends, but not saved";
    throw IoError(text);
}

}  // namespace dialvane
