#pragma once
// Folders and files of the Linux build, with Qt's file classes.

#include <optional>
#include <string>

namespace dialvane::qtfiles {

// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config; nullopt when
// neither gives an absolute path.
std::optional<std::string> ConfigHome();
bool DirectoryExists(const std::string& path);
// Creates the last level only.
bool CreateDirectory(const std::string& path);
bool FileExists(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);
// Writes a temporary file beside `path` and renames it over the old one, so
// that a failure leaves the old file whole. A file whose owner has no write
// permission is refused. Throws IoError.
void ReplaceFile(const std::string& path, const std::string& contents);

}  // namespace dialvane::qtfiles
