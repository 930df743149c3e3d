// Saving a whole file by the writers' one rule: links followed, plain files only.

#include "linux/whole_file_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "linux/path_parts.h"

namespace dialvane {
namespace {

constexpr int MaxLinks = 40;

// The name a chain of links under `path` ends at: `path` itself when it is no
// link, the last name (which may not exist) otherwise. nullopt with errno set.
std::optional<std::string> EndOfLinks(std::string path) {
    for (int i = 0; i < MaxLinks; ++i) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return std::nullopt;
        target.resize(std::size_t(n));
        if (target.empty()) {
            errno = ENOENT;
            return std::nullopt;
        }
        if (target[0] != '/') target = FolderOf(path) + "/" + target;
        path = std::move(target);
    }
    errno = ELOOP;
    return std::nullopt;
}

}  // namespace

bool SaveWholeFile(const std::string& path, const std::string& contents, mode_t mode,
                   NewFileMode how, SaveFailure& failure) {
    const auto systemFailure = [&](const std::string& at) {
        failure = {SaveFailure::Kind::System, errno, at};
        return false;
    };
    const auto target = EndOfLinks(path);
    if (!target) return systemFailure(path);
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return systemFailure(*target);
    if (exists && !S_ISREG(st.st_mode)) {
        failure = {SaveFailure::Kind::NotPlainFile, 0, *target};
        return false;
    }
    if (exists && !(st.st_mode & S_IWUSR)) {
        failure = {SaveFailure::Kind::ReadOnly, 0, *target};
        return false;
    }
    std::string at;
    const bool keep = exists && how == NewFileMode::LessUmask;
    const bool replaced =
        keep ? ReplaceFile(*target, contents, st.st_mode & 07777, NewFileMode::Exact, &at)
             : ReplaceFile(*target, contents, mode, how, &at);
    return replaced || systemFailure(at);
}

std::string SaveFailureText(const std::string& path, const SaveFailure& failure) {
    std::string text = "Cannot write " + path + ": ";
    switch (failure.kind) {
        case SaveFailure::Kind::ReadOnly:
            return text + "the file is read-only";
        case SaveFailure::Kind::NotPlainFile:
            return text + "it is not a plain file";
        case SaveFailure::Kind::System:
            break;
    }
    text += std::strerror(failure.error);
    if (failure.at != path) text += " (" + failure.at + ")";
    return text;
}

}  // namespace dialvane
