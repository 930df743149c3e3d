// The main program block of Dialvane.exe.

#include <windows.h>

#include <exception>
#include <optional>
#include <string>

#include "shell/app.h"
#include "shell/settings_file.h"
#include "shell/title.h"
#include "win32/module_file.h"
#include "win32/running_copy.h"
#include "win32/win_dialogs.h"
#include "win32/win_files.h"
#include "win32/win_platform.h"
#include "win32/window_guard.h"

namespace {

std::string Title() {
    return dialvane::ApplicationTitle(dialvane::FileNamePart(dialvane::ModuleFilePath()));
}

// The settings file this start would use, its folder made for the lock
// beside it.
std::optional<std::string> SettingsPath() {
    dialvane::WinFiles files;
    return dialvane::SettingsPathWithFolder(files, Title());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    try {
        // One running gauge per settings file: a later start shows the
        // running one and ends here, before it makes a window, a tray icon or
        // a file. Held until the windows are gone.
        const std::optional<std::string> settingsPath = SettingsPath();
        dialvane::RunningCopy runningCopy(settingsPath);
        if (const auto end = dialvane::EndOfStart({runningCopy.Claim(), ""}, Title(),
                                                  settingsPath.value_or(""))) {
            if (!end->message.empty()) {
                dialvane::WinDialogs(nullptr).ShowMessage(Title(), end->message,
                                                          dialvane::MessageIcon::Warning);
            }
            return end->exitCode;
        }

        dialvane::WinPlatform platform(instance);
        platform.AnswerAnotherStart(runningCopy.Message());
        dialvane::App app(platform.Parts());
        platform.SetEvents(&app);
        // When the start-up ends the program, it has said why; the windows go
        // with the platform.
        if (!app.Start()) return 1;
        const int code = platform.Run();
        platform.SetEvents(nullptr);
        // The main window's destruction: the tray icon goes at once.
        app.Close();
        return code;
    } catch (const std::exception& e) {
        dialvane::ShowEscapedError(e.what());
    } catch (...) {
        dialvane::ShowEscapedError("An unexpected error occurred.");
    }
    return 1;
}
