#pragma once
// A program the gauge starts and leaves running: in a session of its own, so
// that the gauge's terminal and its end do not take it along, and watched
// only for how it ends.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace dialvane {

// The ending that the wait status `status` describes; none for a status that
// says the program stopped or continued rather than ended.
std::optional<ProgramExit> ExitOf(int status);

class StartedProgram {
  public:
    // Starts `program` (an absolute path) with `arguments` in `folder`, with
    // the default signal actions and no blocked signals, as a new session.
    // Empty when it could not be started (not found, not executable).
    static std::optional<StartedProgram> Start(const std::string& program,
                                               const std::vector<std::string>& arguments,
                                               const std::string& folder);

    StartedProgram(StartedProgram&& other) noexcept;
    StartedProgram& operator=(StartedProgram&&) = delete;
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    // Hands the program still running to a waiter that reaps it when it ends,
    // so it never lingers as a zombie; it runs on past the gauge's end.
    ~StartedProgram();

    // How it ended, without waiting; empty while it runs. Once ended it is
    // reaped, and asking again gives the same answer.
    std::optional<ProgramExit> Ended();

  private:
    explicit StartedProgram(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    std::optional<ProgramExit> ended_;
};

}  // namespace dialvane
