// The "Start with windows" command and the messages of its failures.

#include "shell/start_with_system_command.h"

#include <utility>

#include "platform/dialogs.h"
#include "platform/gauge_windows.h"
#include "platform/start_with_system.h"
#include "shell/gauge_state.h"
#include "shell/guard.h"
#include "shell/menu.h"

namespace dialvane {

namespace {

// clang-format off
const std::pair<int32_t, const char*> ErrorMessages[] = {
    {0,  "The operating system is out of memory or resources."},
    {2,  "The specified file was not found."},
    {3,  "The specified path was not found."},
    {5,  "The operating system denied access to the specified file"},
    {8,  "There was not enough memory to complete the operation."},
    {10, "Wrong Windows version"},
    {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)"},
    {12, "Application was designed for a different operating system"},
    {13, "Application was designed for MS-DOS 4.0"},
    {15, "Attempt to load a real-mode program"},
    {16, "Attempt to load a second instance of an application with non-readonly data segments."},
    {19, "Attempt to load a compressed application file."},
    {20, "Dynamic-link library (DLL) file failure."},
    {26, "A sharing violation occurred."},
    {27, "The filename association is incomplete or invalid."},
    {28, "The DDE transaction could not be completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
    {31, "There is no application associated with the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};
// clang-format on

// Systems from this version on (Windows 8) ask for elevation with "runas".
constexpr int32_t LastVersionWithoutRunas = 61;

}  // namespace

std::string SetErrorMessage(int32_t Num) {
    for (const auto& [num, text] : ErrorMessages) {
        if (num == Num) return text;
    }
    return {};
}

std::optional<std::string> SiblingRunMessage(const SiblingRun& run,
                                             StartWithSystem& startWithSystem) {
    switch (run.result) {
        case SiblingRun::Result::NotStarted:
            return SetErrorMessage(run.Code);
        case SiblingRun::Result::Declined:
            // The person said no: there is nothing to tell them.
            return std::nullopt;
        case SiblingRun::Result::Ended:
            if (run.Code == 0) return std::nullopt;
            return startWithSystem.SiblingMessage(run.Code);
        case SiblingRun::Result::Unfinished:
            return startWithSystem.SiblingMessage(std::nullopt);
    }
    return std::nullopt;
}

void ToggleStartWithSystem(StartWithSystem& startWithSystem, Dialogs& dialogs,
                           GaugeWindows& windows, GaugeState& state, Menu& menu,
                           const std::string& title) {
    std::string verb = "open";
    // The present registration decides, not the mark.
    const std::string argument = startWithSystem.IsRegistered(title) ? "0" : "1";
    if (auto version = startWithSystem.SystemVersion();
        version && *version > LastVersionWithoutRunas) {
        verb = "runas";
    }
    const SiblingRun run = startWithSystem.StartSibling(verb, argument, title);

    // The mark shows what is registered now, not what was asked for: a
    // sibling that failed, or was stopped, may have changed nothing. One
    // that cannot be read back counts as none, as at start-up.
    bool registered = false;
    Guarded(dialogs, title, [&] { registered = startWithSystem.IsRegistered(title); });
    state.SetStartsWithSystem(registered);

    if (auto text = SiblingRunMessage(run, startWithSystem)) {
        dialogs.ShowMessage(title, *text, MessageIcon::None);
    }
    // An elevation prompt or a message box took the foreground; a menu of a
    // window in the background would not close when the person clicks away.
    windows.BringToForeground(MainWindow);
    menu.Reopen();
}

}  // namespace dialvane
