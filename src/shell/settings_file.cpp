#include "shell/settings_file.h"

#include "platform/files.h"
#include "shell/settings.h"

namespace dialvane {

bool SettingsFile::MakeDataFolder() {
    auto appData = files_.LocalAppDataPath();
    if (!appData) return false;
    IniFile = *appData + files_.PathDelimiter() + "Dialvane";
    return files_.DirectoryExists(IniFile) || files_.CreateFolder(IniFile);
}

void SettingsFile::SetFileName(const std::string& title) {
    IniFile += files_.PathDelimiter() + title + ".ini";
}

bool SettingsFile::Read() {
    if (!files_.FileExists(IniFile)) return false;
    // An unreadable file starts with the defaults and is left as it is.
    if (auto contents = files_.ReadFile(IniFile)) settings_ = ParseSettings(*contents);
    return true;
}

void SettingsFile::SaveSettings() {
    files_.SaveFile(IniFile, FormatSettings(settings_));
}

}  // namespace dialvane
