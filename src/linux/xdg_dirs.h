#pragma once
// The user's configuration and runtime folders as the XDG base directory rules name them.
// No Qt here: the gauge and its sibling program bootlace share these.

#include <optional>
#include <string>

namespace dialvane {

// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config; nullopt when
// neither gives an absolute path.
std::optional<std::string> ConfigHome();

// $XDG_RUNTIME_DIR when set and absolute: the user's folder for sockets and
// locks of running programs.
std::optional<std::string> RuntimeDir();

// The folder of the user's autostart entries: ConfigHome() + "/autostart".
std::optional<std::string> AutostartFolder();

// The autostart entry of the program `title`: AutostartFolder()/<title>.desktop.
// nullopt also when `title` could name another folder or file (empty, ".",
// "..", or holding a "/" or a NUL).
std::optional<std::string> AutostartEntryPath(const std::string& title);

}  // namespace dialvane
