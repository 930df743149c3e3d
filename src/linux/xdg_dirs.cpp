// The user's configuration and runtime folders from the environment.

#include "linux/xdg_dirs.h"

#include <cstdlib>

namespace dialvane {
namespace {

std::optional<std::string> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<std::string> ConfigHome() {
    if (auto xdg = AbsoluteEnv("XDG_CONFIG_HOME")) return xdg;
    auto home = AbsoluteEnv("HOME");
    if (!home) return std::nullopt;
    if (home->back() == '/') home->pop_back();
    return *home + "/.config";
}

std::optional<std::string> RuntimeDir() {
    return AbsoluteEnv("XDG_RUNTIME_DIR");
}

std::optional<std::string> AutostartFolder() {
    auto config = ConfigHome();
    if (!config) return std::nullopt;
    return *config + "/autostart";
}

std::optional<std::string> AutostartEntryPath(const std::string& title) {
    if (title.empty() || title == "." || title == ".." ||
        title.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        return std::nullopt;
    }
    auto folder = AutostartFolder();
    if (!folder) return std::nullopt;
    return *folder + "/" + title + ".desktop";
}

}  // namespace dialvane
