#pragma once
// Folders and files of the Linux build, with Qt's file classes.

#include <cstddef>

#include "platform/files.h"

namespace dialvane {

// The most ReadFile takes in: far beyond any settings file, far below what a
// link to an endless device would cost.
inline constexpr std::size_t MaxReadFileSize = 64 * 1024;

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
    // Writes a new file beside `path`, flushes it to disk and renames it over
    // the old one, so that a failure or a kill leaves the old file whole. The
    // new file is named (`path` + ".tmp") only once it is complete; a name
    // left by a save killed before its rename is taken over by the next save.
    // A link is followed and stays a link. A file whose owner has no write
    // permission is refused. Throws IoError.
    void SaveFile(const std::string& path, const std::string& contents) override;
};

}  // namespace dialvane
