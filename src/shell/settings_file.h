#pragma once
// Where the settings live: the data folder, the settings file's path, its
// reading at start-up and SaveSettings.

#include <optional>
#include <string>

#include "types/settings.h"

namespace dialvane {

class Files;

class SettingsFile {
  public:
    SettingsFile(Files& files, Settings& settings) : files_(files), settings_(settings) {}

    std::string IniFile;

    // The local application-data folder + "Dialvane", made when missing
    // (the last level only). False when there is none and it cannot be made.
    bool MakeDataFolder();
    // IniFile := the folder + the title + ".ini".
    void SetFileName(const std::string& title);
    // Reads the file into the settings. False when there is no file; an
    // unreadable one leaves the settings as they are.
    bool Read();
    // Rewrites the whole file from the settings; throws IoError when refused.
    void SaveSettings();

  private:
    Files& files_;
    Settings& settings_;
};

// The settings file that the program titled `title` uses, as IniFile names it
// after MakeDataFolder and SetFileName; nothing is made. nullopt without a
// local application-data folder.
std::optional<std::string> SettingsPathFor(Files& files, const std::string& title);

}  // namespace dialvane
