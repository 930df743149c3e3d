// The public path of an installed gauge: path arithmetic, then one check
// against the file system.

#include "linux/installed_layout.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace dialvane {
namespace {

// The path with every link resolved; empty when it does not exist.
std::string Resolved(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

std::optional<std::string> LauncherLinkCandidate(std::string_view realPath) {
    if (realPath.empty() || realPath.front() != '/') return std::nullopt;
    const auto nameAt = realPath.rfind('/');
    const std::string_view name = realPath.substr(nameAt + 1);
    if (name.empty() || nameAt == 0) return std::nullopt;
    const auto folderAt = realPath.rfind('/', nameAt - 1);
    const std::string_view folder = realPath.substr(folderAt + 1, nameAt - folderAt - 1);
    if (folder.empty() || folder == "." || folder == ".." || folderAt < 4) return std::nullopt;
    const std::string_view lib = realPath.substr(folderAt - 4, 5);
    if (lib != "/lib/") return std::nullopt;
    const std::string_view prefix = realPath.substr(0, folderAt - 4);
    return std::string(prefix) + "/bin/" + std::string(name);
}

std::string LaunchPath(const std::string& realPath) {
    const auto link = LauncherLinkCandidate(realPath);
    if (!link) return realPath;
    const std::string target = Resolved(*link);
    return !target.empty() && target == Resolved(realPath) ? *link : realPath;
}

}  // namespace dialvane
