#pragma once
// Folders and files through the system's wide functions. Paths are UTF-8.

#include <cstddef>

#include "platform/files.h"

namespace dialvane {

// The most ReadFile takes in, as on Linux: far beyond any settings file, far
// below what a file grown by accident would cost at every start and save.
inline constexpr std::size_t ReadFileLimit = 64 * 1024;

class WinFiles : public Files {
  public:
    std::optional<std::string> AppDataFolder() override;
    char PathDelimiter() override { return '\\'; }
    // Links count as what they point to.
    bool DirectoryExists(const std::string& path) override;
    // Only the last level; false when it exists already or cannot be made.
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    // The whole of a file on a disk; nullopt when it cannot be read, and
    // (ERROR_FILE_TOO_LARGE) when it holds more than ReadFileLimit bytes.
    std::optional<std::string> ReadFile(const std::string& path) override;
    // Writes a temporary file beside the target and moves it over the
    // target, so a failed write leaves the old file whole. The temporary is
    // target + ".tmp", or target + ".tmp-<n>" when that name is taken by
    // something not ours to take over; a save killed before its move leaves
    // at most that one file, which the next save takes over. Throws IoError
    // that names the file whose step failed: the temporary one while it is
    // written, the target when it cannot be replaced.
    void SaveFile(const std::string& path, const std::string& contents) override;
};

}  // namespace dialvane
