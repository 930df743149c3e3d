#pragma once
// Folders and files through the system's wide functions. Paths are UTF-8.

#include <optional>
#include <string>

namespace dialvane::win32 {

std::optional<std::string> LocalAppDataFolder();
// Links count as what they point to.
bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);
// Only the last level; false when it exists already or cannot be made.
bool CreateDirectoryLastLevel(const std::string& path);
std::optional<std::string> ReadWholeFile(const std::string& path);
// Writes a temporary file beside the target and moves it over the target, so
// a failed write leaves the old file whole. Throws IoError.
void ReplaceWholeFile(const std::string& path, const std::string& contents);

}  // namespace dialvane::win32
