#pragma once
// Start at login: the XDG autostart entry is read here and written by the
// sibling program bootlace, which the gauge starts from its own folder.

#include "platform/start_with_system.h"

namespace dialvane {

class QtStartWithSystem : public StartWithSystem {
  public:
    // `programPath`: the running program's resolved path; bootlace is looked
    // for in its folder.
    explicit QtStartWithSystem(std::string programPath);

    std::string MenuCaption() override { return "Start at login"; }
    // True when <autostart folder>/<title>.desktop exists, can be read and
    // starts a program (a non-empty Exec, not Hidden).
    bool ReadFromRunKey(const std::string& title) override;
    // No elevation on Linux.
    std::optional<int32_t> SystemVersion() override { return std::nullopt; }
    // Starts "<folder>/bootlace ARGUMENT TITLE PROGRAM" detached, without a
    // shell; `verb` is ignored. PROGRAM is LaunchPath() of the program's path
    // (the /usr/bin link of an installed gauge). 2 when bootlace is missing,
    // 5 when it may not be run, 11 when it could not be started, else 33.
    int32_t StartSibling(const std::string& verb, const std::string& argument,
                         const std::string& title) override;

  private:
    std::string programPath_;
};

// The running program's path with every link resolved.
std::string RunningProgramPath();

}  // namespace dialvane
