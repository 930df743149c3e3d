// Sway's IPC: one question, one answer, within a deadline.

#include "linux/sway_ipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linux/local_socket.h"

namespace dialvane {
namespace {

constexpr std::string_view Magic = "i3-ipc";
constexpr std::size_t HeaderSize = Magic.size() + 8;
// Far above any workspace list; a reply claiming more is no reply of sway's.
constexpr uint32_t LongestPayload = 16 * 1024 * 1024;

uint32_t Word(std::string_view bytes, std::size_t at) {
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// Whether the header at the start of `bytes` (HeaderSize of them at least)
// is that of sway's reply of `type`, of a length sway could send.
bool IsReplyHeader(std::string_view bytes, uint32_t type) {
    return bytes.substr(0, Magic.size()) == Magic && Word(bytes, Magic.size() + 4) == type &&
           Word(bytes, Magic.size()) <= LongestPayload;
}

}  // namespace

std::string SwayMessage(uint32_t type, std::string_view payload) {
    std::string message(Magic);
    const uint32_t words[] = {uint32_t(payload.size()), type};
    message.append(reinterpret_cast<const char*>(words), sizeof words);
    message.append(payload);
    return message;
}

std::optional<std::string> SwayReplyPayload(std::string_view bytes, uint32_t type) {
    if (bytes.size() < HeaderSize || !IsReplyHeader(bytes, type)) return std::nullopt;
    const uint32_t length = Word(bytes, Magic.size());
    if (bytes.size() - HeaderSize < length) return std::nullopt;
    return std::string(bytes.substr(HeaderSize, length));
}

std::optional<std::string> AskSway(const std::string& socketPath, uint32_t type,
                                   std::string_view payload, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A sway too busy to take the connection is not waited for.
    const UniqueFd fd = ConnectTo(socketPath, Connecting::AtOnce);
    if (!fd) return std::nullopt;
    const std::string message = SwayMessage(type, payload);
    std::size_t sent = 0;
    while (sent < message.size()) {
        if (!WaitFor(fd.get(), POLLOUT, deadline)) return std::nullopt;
        const ssize_t n =
            ::send(fd.get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return std::nullopt;
        sent += std::size_t(n);
    }
    std::string reply;
    char buffer[4096];
    for (;;) {
        // A reply of another type (an event) is not expected: nothing was
        // subscribed to on this connection.
        if (reply.size() >= HeaderSize && !IsReplyHeader(reply, type)) return std::nullopt;
        if (auto whole = SwayReplyPayload(reply, type)) return whole;
        if (!WaitFor(fd.get(), POLLIN, deadline)) return std::nullopt;
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return std::nullopt;
        reply.append(buffer, std::size_t(n));
    }
}

}  // namespace dialvane
