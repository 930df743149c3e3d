#pragma once
// One row of the process list as the accounting writes it and a list view
// shows it: name, id, share cell and row colour.

#include <string>

#include "types/pixmap.h"

namespace dialvane {

inline constexpr PackedColor NewProcessColor = 0x00FF00;
inline constexpr PackedColor EndedProcessColor = 0x0000FF;
inline constexpr PackedColor RunningProcessColor = 0xFFFFFF;

struct ProcessRow {
    std::string Caption;  // process name
    std::string PID;      // decimal id
    std::string CPU;      // share "0.00" in the user's locale, or empty
    PackedColor Color = RunningProcessColor;
    friend bool operator==(const ProcessRow&, const ProcessRow&) = default;
};

}  // namespace dialvane
