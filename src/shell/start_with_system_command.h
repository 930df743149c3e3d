#pragma once
// The "Start with windows" command: runs the sibling program that writes or
// removes the registration, shows why when that failed, and keeps in the
// state the registration as it is afterwards.

#include <cstdint>
#include <optional>
#include <string>

namespace dialvane {

class Dialogs;
class GaugeState;
class GaugeWindows;
class Menu;
class StartWithSystem;
struct SiblingRun;

// The message for a launch error number; empty for numbers not in the table.
std::string SetErrorMessage(int32_t Num);

// What the person is told of a run of the sibling program: the launch error
// of a program that did not start, the sibling's own message for a failure
// or a run that did not end; nothing when it did its work or the person
// declined the elevation prompt.
std::optional<std::string> SiblingRunMessage(const SiblingRun& run,
                                             StartWithSystem& startWithSystem);

// Asks for the opposite of the registration's present state ("0" when
// registered, else "1"), elevated where the system has elevation, and waits
// for the sibling program. Then the state takes the registration read back
// (the entry's mark follows it), the message of a failure is shown, the gauge is
// brought to the foreground and the menu opens again where it last opened.
// An unreadable registration throws before anything is started.
void ToggleStartWithSystem(StartWithSystem& startWithSystem, Dialogs& dialogs,
                           GaugeWindows& windows, GaugeState& state, Menu& menu,
                           const std::string& title);

}  // namespace dialvane
