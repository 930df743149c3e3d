#pragma once
// The system's wording of the last error.

#include <string>

namespace dialvane::win32 {

// The system's own wording of GetLastError(), UTF-8, without the line end.
std::string LastErrorText();

}  // namespace dialvane::win32
