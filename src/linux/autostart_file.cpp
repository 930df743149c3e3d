// The autostart entry's file operations.

#include "linux/autostart_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linux/whole_file_save.h"

namespace dialvane {
namespace {

// Creates folders, saves a file whole and removes one, each returning false with a readable
// message on failure and leaving the message alone on success. This helper reads errno, so it has
// to run before another call changes it.
bool Fail(std::string& error, const std::string& what, const std::string& path) {
    error = what + " " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool MakeFolders(const std::string& folder, std::string& error) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST also comes back when a plain file has the name; the stat after the loop catches
        // that.
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return Fail(error, "Cannot create", part);
        }
        // Must come before the loop's step, where npos + 1 would wrap to 0 and start the search
        // again.
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return Fail(error, "Cannot create", folder);
    if (!S_ISDIR(st.st_mode)) {
        // stat succeeded and set no error, so Fail needs one to report.
        errno = ENOTDIR;
        return Fail(error, "Cannot create", folder);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error) {
    SaveFailure failure;
    if (SaveWholeFile(path, contents, 0644, NewFileMode::Exact, failure)) return true;
    error = SaveFailureText(path, failure);
    return false;
}

bool RemoveFile(const std::string& path, std::string& error) {
    // Below something that is no folder there is nothing to remove either.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
        return Fail(error, "Cannot remove", path);
    }
    return true;
}

}  // namespace dialvane
