#pragma once
// The running program's own file, as the kernel names it: bytes, whatever
// their encoding, with every link resolved. No Qt here.

#include <string>
#include <vector>

namespace dialvane {

// The path of the running program; "" when the system does not tell.
std::string OwnProgramPath();

// A program and its arguments as the bytes given, for execv in a child
// process: no conversion between starting and running it.
class ExactCommand {
  public:
    ExactCommand(std::string program, std::vector<std::string> arguments);
    // Replaces the calling process; returns only when that failed.
    void Exec() const;

  private:
    std::string program_;
    std::vector<std::string> arguments_;  // program first, as argv[0]
    std::vector<char*> argv_;
};

}  // namespace dialvane
