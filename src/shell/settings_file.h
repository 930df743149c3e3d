#pragma once
// Where the settings live: the data folder, the settings file's path, its
// reading at start-up and Save.

#include <optional>
#include <string>
#include <utility>

#include "types/settings.h"

namespace dialvane {

class Files;

class SettingsFile {
  public:
    explicit SettingsFile(Files& files) : files_(files) {}
    // The file at `path`, for a writer that knows it already.
    SettingsFile(Files& files, std::string path) : files_(files), path_(std::move(path)) {}

    // The settings file's path; empty until SetFileName.
    const std::string& Path() const { return path_; }

    // The local application-data folder + "Dialvane", made when missing
    // (the last level only). False when there is none and it cannot be made.
    bool MakeDataFolder();
    // The path := the folder + the title + ".ini".
    void SetFileName(const std::string& title);
    // Reads the file into `settings`. False when there is no file; an
    // unreadable one leaves `settings` as they are.
    bool Read(Settings& settings);
    // Rewrites the whole file from `settings`; throws IoError when refused.
    void Save(const Settings& settings);

  private:
    Files& files_;
    std::string path_;
};

// The settings file that the program titled `title` uses, as Path names it
// after MakeDataFolder and SetFileName; nothing is made. nullopt without a
// local application-data folder.
std::optional<std::string> SettingsPathFor(Files& files, const std::string& title);

// The same, with the data folder made as the start-up makes it, for the lock
// that lies beside the file; nullopt where there is no folder then (the
// start-up says why).
std::optional<std::string> SettingsPathWithFolder(Files& files, const std::string& title);

}  // namespace dialvane
