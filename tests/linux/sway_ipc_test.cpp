// Sway's IPC framing, and one question to a socket that plays sway: its
// answer, one that is cut short, one of another type, and a silent one.

#include "linux/sway_ipc.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "linux/local_socket.h"
#include "temp_folder.h"

namespace dialvane {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

std::string Frame(std::string_view magic, uint32_t length, uint32_t type, std::string_view body) {
    std::string bytes(magic);
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes.append(reinterpret_cast<const char*>(&type), 4);
    bytes.append(body);
    return bytes;
}

TEST(SwayIpcTest, MessageIsMagicLengthTypeAndPayload) {
    EXPECT_EQ(SwayMessage(SwayGetWorkspaces, ""), Frame("i3-ipc", 0, 1, ""));
    EXPECT_EQ(SwayMessage(7, "abc"), Frame("i3-ipc", 3, 7, "abc"));
}

TEST(SwayIpcTest, ReplyPayloadOnlyWhenWholeAndOfTheType) {
    const std::string reply = Frame("i3-ipc", 4, 1, "[{}]");
    EXPECT_EQ(SwayReplyPayload(reply, 1), "[{}]");
    EXPECT_EQ(SwayReplyPayload(reply + "more", 1), "[{}]");
    EXPECT_FALSE(SwayReplyPayload(reply.substr(0, reply.size() - 1), 1));
    EXPECT_FALSE(SwayReplyPayload(reply.substr(0, 10), 1));
    EXPECT_FALSE(SwayReplyPayload(reply, 2));
    EXPECT_FALSE(SwayReplyPayload(Frame("i3-ipx", 4, 1, "[{}]"), 1));
    EXPECT_FALSE(SwayReplyPayload(Frame("i3-ipc", 0xffffffffu, 1, "[{}]"), 1));
}

// Takes one connection at `path`, reads the question and answers `reply`
// in two pieces, or nothing at all when `reply` is empty.
class PlayedSway {
  public:
    PlayedSway(const std::string& path, std::string reply)
        : listening_(ListenAt(path)), thread_([this, reply] { Serve(reply); }) {}
    ~PlayedSway() {
        done_ = true;
        thread_.join();
    }
    const std::string& Question() const { return question_; }

  private:
    void Serve(const std::string& reply) {
        UniqueFd peer;
        while (!peer && !done_) {
            peer.reset(::accept(listening_.get(), nullptr, nullptr));
            if (!peer) std::this_thread::sleep_for(5ms);
        }
        if (!peer) return;
        char buffer[256];
        const ssize_t n = ::recv(peer.get(), buffer, sizeof buffer, 0);
        if (n > 0) question_.assign(buffer, std::size_t(n));
        if (!reply.empty()) {
            const std::size_t half = reply.size() / 2;
            ::send(peer.get(), reply.data(), half, MSG_NOSIGNAL);
            std::this_thread::sleep_for(20ms);
            ::send(peer.get(), reply.data() + half, reply.size() - half, MSG_NOSIGNAL);
        }
        while (!done_) std::this_thread::sleep_for(5ms);
    }

    UniqueFd listening_;
    std::string question_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

TEST(SwayIpcTest, AsksAndTakesTheWholeAnswer) {
    TempFolder folder("dialvane-sway");
    const std::string path = folder.Path() / "sway.sock";
    const std::string answer = R"([{"rect":{"x":0,"y":30,"width":1920,"height":1050}}])";
    std::optional<std::string> got;
    std::string question;
    {
        PlayedSway sway(path, Frame("i3-ipc", uint32_t(answer.size()), 1, answer));
        got = AskSway(path, SwayGetWorkspaces, "", 2000ms);
        question = sway.Question();
    }
    EXPECT_EQ(question, SwayMessage(SwayGetWorkspaces, ""));
    EXPECT_EQ(got, answer);
}

TEST(SwayIpcTest, NoAnswerFromAnotherTypeAMissingOrASilentSway) {
    TempFolder folder("dialvane-sway");
    const std::string path = folder.Path() / "sway.sock";
    {
        PlayedSway sway(path, Frame("i3-ipc", 2, 0x80000000u, "{}"));
        EXPECT_FALSE(AskSway(path, SwayGetWorkspaces, "", 2000ms));
    }
    EXPECT_FALSE(AskSway(folder.Path() / "none.sock", SwayGetWorkspaces, "", 2000ms));
    PlayedSway silent(folder.Path() / "silent.sock", "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(AskSway(folder.Path() / "silent.sock", SwayGetWorkspaces, "", 200ms));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 190ms);
    EXPECT_LT(waited, 1500ms);
}

}  // namespace
}  // namespace dialvane
