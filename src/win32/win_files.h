#pragma once
// Folders and files through the system's wide functions. Paths are UTF-8.

#include "platform/files.h"

namespace dialvane {

class WinFiles : public Files {
  public:
    std::optional<std::string> LocalAppDataPath() override;
    char PathDelimiter() override { return '\\'; }
    // Links count as what they point to.
    bool DirectoryExists(const std::string& path) override;
    // Only the last level; false when it exists already or cannot be made.
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    std::optional<std::string> ReadFile(const std::string& path) override;
    // Writes a temporary file beside the target and moves it over the
    // target, so a failed write leaves the old file whole. Throws IoError.
    void SaveFile(const std::string& path, const std::string& contents) override;
};

}  // namespace dialvane
