// Starting a program with posix_spawn: safe in a process with threads, and it
// reports a program that cannot be run instead of a child that dies at once.

#include "started_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <utility>

extern char** environ;

namespace dialvane {

std::optional<ProgramExit> ExitOf(int status) {
    if (WIFEXITED(status)) return ProgramExit{WEXITSTATUS(status), 0};
    if (WIFSIGNALED(status)) return ProgramExit{0, WTERMSIG(status)};
    return std::nullopt;
}

namespace {

// Owners of the spawn attribute and file actions.
struct SpawnAttributes {
    posix_spawnattr_t value;
    SpawnAttributes() { posix_spawnattr_init(&value); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&value); }
};

struct SpawnActions {
    posix_spawn_file_actions_t value;
    SpawnActions() { posix_spawn_file_actions_init(&value); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&value); }
};

}  // namespace

std::optional<StartedProgram> StartedProgram::Start(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    const std::string& folder) {
    SpawnAttributes attributes;
    // The gauge's toolkit may block signals or ignore some; the program
    // starts as from a fresh shell.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes.value, &none);
    posix_spawnattr_setsigdefault(&attributes.value, &all);
    posix_spawnattr_setflags(&attributes.value,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    SpawnActions actions;
    if (posix_spawn_file_actions_addchdir_np(&actions.value, folder.c_str()) != 0) {
        return std::nullopt;
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions.value, &attributes.value, argv.data(),
                    environ) != 0) {
        return std::nullopt;
    }
    return StartedProgram(pid);
}

StartedProgram::StartedProgram(StartedProgram&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), ended_(other.ended_) {}

StartedProgram::~StartedProgram() {
    if (pid_ <= 0 || ended_) return;
    // A thread asleep in waitpid costs nothing; it ends with the program or
    // with the gauge, and the program is not killed either way.
    std::thread([pid = pid_] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

std::optional<ProgramExit> StartedProgram::Ended() {
    if (ended_ || pid_ <= 0) return ended_;
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (got == pid_) {
        ended_ = ExitOf(status);
    } else if (got < 0) {
        // Someone else reaped it: it has ended, how is unknown.
        ended_ = ProgramExit{};
    }
    return ended_;
}

}  // namespace dialvane
