#pragma once
// Folders and files. Paths are UTF-8.

#include <optional>
#include <string>

namespace dialvane {

class Files {
  public:
    virtual ~Files() = default;
    // The user's local application-data folder; nullopt when the system cannot tell.
    virtual std::optional<std::string> AppDataFolder() = 0;
    virtual char PathDelimiter() = 0;
    // A link to a folder counts as existing.
    virtual bool DirectoryExists(const std::string& path) = 0;
    // Creates the last level only; false when that fails.
    virtual bool CreateFolder(const std::string& path) = 0;
    // A link to a file counts as existing.
    virtual bool FileExists(const std::string& path) = 0;
    // nullopt when the file cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
    // Replaces the whole file so that it is either the old or the new one,
    // never a mix. Throws IoError when the file is read-only or the write fails.
    virtual void SaveFile(const std::string& path, const std::string& contents) = 0;
};

}  // namespace dialvane
