// The main program block of Dialvane.exe.

#include <windows.h>

#include <exception>

#include "shell/app.h"
#include "win32/win_platform.h"
#include "win32/window_guard.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    try {
        dialvane::win32::WinPlatform platform(instance);
        dialvane::App app(platform.Parts());
        platform.SetEvents(&app);
        // When the start-up ends the program, it has said why; the windows go
        // with the platform.
        if (!app.Start()) return 1;
        const int code = platform.Run();
        platform.SetEvents(nullptr);
        // The main window's destruction: the tray icon goes at once.
        app.FormDestroy();
        return code;
    } catch (const std::exception& e) {
        dialvane::win32::ShowEscapedError(e.what());
    } catch (...) {
        dialvane::win32::ShowEscapedError("An unexpected error occurred.");
    }
    return 1;
}
