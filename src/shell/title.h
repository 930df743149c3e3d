#pragma once
// The application title, taken from the executable's file name.

#include <string>

namespace dialvane {

// The application title from the executable's file name: no folder, cut
// before the first full stop, every character after the first in lower case.
// "Dialvane.exe" -> "Dialvane", "DIALVANE.EXE" -> "Dialvane", "dialvane" -> "dialvane".
std::string ApplicationTitle(const std::string& executableFileName);

}  // namespace dialvane
