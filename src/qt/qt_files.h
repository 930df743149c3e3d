#pragma once
// Folders and files of the Linux build, with Qt's file classes.

#include "platform/files.h"

namespace dialvane {

class QtFiles : public Files {
  public:
    // $XDG_CONFIG_HOME when absolute, else $HOME/.config.
    std::optional<std::string> LocalAppDataPath() override;
    char PathDelimiter() override { return '/'; }
    bool DirectoryExists(const std::string& path) override;
    // Creates the last level only.
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    std::optional<std::string> ReadFile(const std::string& path) override;
    // Writes a temporary file beside `path` and renames it over the old one,
    // so that a failure leaves the old file whole. A file whose owner has no
    // write permission is refused. Throws IoError.
    void SaveFile(const std::string& path, const std::string& contents) override;
};

}  // namespace dialvane
