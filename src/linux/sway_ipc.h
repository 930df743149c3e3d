#pragma once
// Questions to sway over its IPC socket (the i3 framing: "i3-ipc", the
// payload's length and the message type in this machine's byte order, then
// the payload), answered within a deadline so that a hung sway never holds
// up the gauge. POSIX calls only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dialvane {

inline constexpr uint32_t SwayGetWorkspaces = 1;

// The bytes of one message to sway.
std::string SwayMessage(uint32_t type, std::string_view payload);

// The payload of a whole reply of `type` at the start of `bytes`; nullopt
// while the reply is cut short, and for another magic or another type.
std::optional<std::string> SwayReplyPayload(std::string_view bytes, uint32_t type);

// Sends one message to the socket at `socketPath` and returns its reply's
// payload; nullopt when sway cannot be reached, answers something else or
// not within `timeout` (for the whole exchange).
std::optional<std::string> AskSway(const std::string& socketPath, uint32_t type,
                                   std::string_view payload, std::chrono::milliseconds timeout);

}  // namespace dialvane
