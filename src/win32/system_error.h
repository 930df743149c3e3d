#pragma once
// The system's wording of the last error.

#include <string>

namespace dialvane {

// The system's own wording of GetLastError(), UTF-8, without the line end.
std::string LastErrorText();

}  // namespace dialvane
