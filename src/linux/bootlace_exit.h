#pragma once
// bootlace's exit codes, which the gauge waits for, and the message the gauge
// shows for each. No Qt here: bootlace and the gauge share them.

#include <cstdint>
#include <optional>
#include <string>

namespace dialvane {

enum BootlaceExit : int32_t {
    BootlaceDone = 0,
    BootlaceBadArguments = 2,       // not "1 [TITLE PROGRAM]" or "0 [TITLE]", or PROGRAM relative
    BootlaceBadTitle = 3,           // TITLE cannot name an entry: empty, ".", "..", a "/"
    BootlaceWriteFailed = 4,        // the entry or its folder could not be written or removed
    BootlaceNoAutostartFolder = 5,  // neither XDG_CONFIG_HOME nor HOME is an absolute path
};

// What the person is told of a bootlace run that ended with the non-zero
// `exitCode`, or (nullopt) that did not end. `autostartFolder` is named in
// the message of a failed write; empty when there is none.
std::string BootlaceMessage(std::optional<int32_t> exitCode, const std::string& autostartFolder);

}  // namespace dialvane
