#pragma once
// The "Start with windows" command: starts the sibling program that writes
// or removes the registration, and shows why when it cannot be started.

#include <cstdint>
#include <string>

namespace dialvane {

class Dialogs;
class Menu;
class StartWithSystem;

// The message for a launch error number; empty for numbers not in the table.
std::string SetErrorMessage(int32_t Num);

// Asks for the opposite of the registration's present state ("0" when
// registered, else "1"), elevated where the system has elevation. On a
// failed launch the message is shown and the entry's mark set back. The menu
// opens again where it last opened. An unreadable registration throws
// before anything is started.
void StartwithWindows(StartWithSystem& startWithSystem, Dialogs& dialogs, Menu& menu,
                      const std::string& title);

}  // namespace dialvane
