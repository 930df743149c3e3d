// The running program's path from /proc, and commands run as exact bytes.

#include "linux/own_program.h"

#include <unistd.h>

#include <climits>

namespace dialvane {

std::string OwnProgramPath() {
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    path.resize(std::size_t(n));
    // A program replaced on disk while it runs (a package upgrade).
    constexpr std::string_view Deleted = " (deleted)";
    if (path.ends_with(Deleted)) path.resize(path.size() - Deleted.size());
    return path;
}

ExactCommand::ExactCommand(std::string program, std::vector<std::string> arguments)
    : program_(std::move(program)) {
    arguments_.reserve(arguments.size() + 1);
    arguments_.push_back(program_);
    for (auto& a : arguments) arguments_.push_back(std::move(a));
    for (auto& a : arguments_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
}

void ExactCommand::Exec() const {
    ::execv(program_.c_str(), argv_.data());
}

}  // namespace dialvane
