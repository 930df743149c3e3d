// Where the settings live, reading them at start-up and saving them.

#include "shell/settings_file.h"

#include "platform/files.h"
#include "shell/settings_text.h"

namespace dialvane {
namespace {

std::string DataFolderIn(const std::string& appData, char delimiter) {
    return appData + delimiter + "Dialvane";
}

std::string FileNameIn(const std::string& folder, char delimiter, const std::string& title) {
    return folder + delimiter + title + ".ini";
}

}  // namespace

bool SettingsFile::MakeDataFolder() {
    auto appData = files_.AppDataFolder();
    if (!appData) return false;
    path_ = DataFolderIn(*appData, files_.PathDelimiter());
    // Another start may make it at the same moment.
    return files_.DirectoryExists(path_) || files_.CreateFolder(path_) ||
           files_.DirectoryExists(path_);
}

void SettingsFile::SetFileName(const std::string& title) {
    path_ = FileNameIn(path_, files_.PathDelimiter(), title);
}

std::optional<std::string> SettingsPathFor(Files& files, const std::string& title) {
    auto appData = files.AppDataFolder();
    if (!appData) return std::nullopt;
    const char delimiter = files.PathDelimiter();
    return FileNameIn(DataFolderIn(*appData, delimiter), delimiter, title);
}

std::optional<std::string> SettingsPathWithFolder(Files& files, const std::string& title) {
    SettingsFile settings(files);
    if (!settings.MakeDataFolder()) return std::nullopt;
    settings.SetFileName(title);
    return settings.Path();
}

bool SettingsFile::Read(Settings& settings) {
    if (!files_.FileExists(path_)) return false;
    // An unreadable file starts with the defaults and is left as it is.
    if (auto contents = files_.ReadFile(path_)) settings = ParseSettings(*contents);
    return true;
}

void SettingsFile::Save(const Settings& settings) {
    files_.SaveFile(path_, FormatSettings(settings));
}

}  // namespace dialvane
