#pragma once
// Folders and files of the Linux build. Paths are bytes, as the system has them.

#include <cstddef>

#include "platform/files.h"

namespace dialvane {

// The most ReadFile takes in: far beyond any settings file, far below what a
// link to an endless device would cost.
inline constexpr std::size_t MaxReadFileSize = 64 * 1024;

class QtFiles : public Files {
  public:
    // $XDG_CONFIG_HOME when absolute, else $HOME/.config.
    std::optional<std::string> AppDataFolder() override;
    char PathDelimiter() override { return '/'; }
    bool DirectoryExists(const std::string& path) override;
    // Creates the last level only.
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    std::optional<std::string> ReadFile(const std::string& path) override;
    // Saves by the Linux writers' one rule (whole_file_save.h): a new file
    // flushed beside the old one and renamed over it, links followed, plain
    // files only, a file its owner made read-only refused. Throws IoError.
    void SaveFile(const std::string& path, const std::string& contents) override;
};

}  // namespace dialvane
