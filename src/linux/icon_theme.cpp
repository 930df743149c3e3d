// Finding the program's icon in the XDG data folders.

#include "linux/icon_theme.h"

#include <sys/stat.h>

#include <cstdlib>

namespace dialvane {
namespace {

bool Absolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// "/" gives "", so that appending "/icons" never doubles a slash.
std::string WithoutTrailingSlash(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::vector<std::string> IconFolders(const std::optional<std::string>& dataHome,
                                     const std::optional<std::string>& dataDirs,
                                     const std::optional<std::string>& home) {
    std::vector<std::string> folders;
    const auto add = [&](const std::string& data) {
        if (Absolute(data)) folders.push_back(WithoutTrailingSlash(data) + "/icons");
    };
    if (dataHome && Absolute(*dataHome)) {
        add(*dataHome);
    } else if (home && Absolute(*home)) {
        add(WithoutTrailingSlash(*home) + "/.local/share");
    }
    const std::string dirs =
        dataDirs && !dataDirs->empty() ? *dataDirs : "/usr/local/share/:/usr/share/";
    for (std::size_t from = 0; from <= dirs.size();) {
        const auto colon = dirs.find(':', from);
        const auto end = colon == std::string::npos ? dirs.size() : colon;
        add(dirs.substr(from, end - from));
        from = end + 1;
    }
    return folders;
}

std::string AutostartIconName() {
    const std::string file = std::string("/hicolor/48x48/apps/") + ProgramIconName + ".png";
    for (const auto& folder :
         IconFolders(Env("XDG_DATA_HOME"), Env("XDG_DATA_DIRS"), Env("HOME"))) {
        struct stat info {};
        if (::stat((folder + file).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            return ProgramIconName;
        }
    }
    return StockIconName;
}

}  // namespace dialvane
