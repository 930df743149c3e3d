#pragma once
// Runs a built program of the project as a person or a script would: its
// own environment (this one with some variables replaced), standard output
// and error into files, and a deadline after which it counts as hung.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dialvane::testing {

// This process's environment with each "NAME=value" of `own` in place of
// any variable of that name.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& own) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        const auto replaced = [&](const std::string& o) {
            return var.rfind(o.substr(0, o.find('=') + 1), 0) == 0;
        };
        if (std::none_of(own.begin(), own.end(), replaced)) env.push_back(var);
    }
    env.insert(env.end(), own.begin(), own.end());
    return env;
}

struct SpawnedRun {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> env = EnvironmentWith({});
    std::string outFile;  // standard output goes here when set
    std::string errFile;  // standard error likewise
    std::chrono::seconds deadline{30};

    // The exit code; -1 when it could not start, ended by a signal, or hung
    // past the deadline (then it is killed and the test fails).
    int Run() const {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> envv = env;
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (auto& s : v) p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        auto argp = pointers(argv);
        auto envp = pointers(envv);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        constexpr int flags = O_WRONLY | O_CREAT | O_TRUNC;
        if (!outFile.empty())
            posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), flags, 0600);
        if (!errFile.empty())
            posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), flags, 0600);
        pid_t pid = 0;
        const int spawned =
            ::posix_spawn(&pid, program.c_str(), &files, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) return -1;
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << program << " did not end";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace dialvane::testing
