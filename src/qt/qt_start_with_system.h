#pragma once
// Start at login: the XDG autostart entry is read here and written by the
// sibling program bootlace, which the gauge starts from its own folder and
// waits for.

#include <chrono>

#include "platform/start_with_system.h"

namespace dialvane {

class QtStartWithSystem : public StartWithSystem {
  public:
    // Long enough for any working bootlace: it writes one small file.
    static constexpr std::chrono::milliseconds DefaultWait{30000};

    // `programPath`: the running program's resolved path; bootlace is looked
    // for in its folder. `wait`: how long StartSibling waits for bootlace.
    explicit QtStartWithSystem(std::string programPath,
                               std::chrono::milliseconds wait = DefaultWait);

    std::string MenuCaption() override { return "Start at login"; }
    // True when <autostart folder>/<title>.desktop exists, can be read and
    // starts a program (a non-empty Exec, not Hidden).
    bool IsRegistered(const std::string& title) override;
    // No elevation on Linux.
    std::optional<int32_t> SystemVersion() override { return std::nullopt; }
    // Runs "<folder>/bootlace ARGUMENT TITLE PROGRAM" without a shell and
    // waits for it in a local event loop, so that the gauge goes on painting
    // and ticking; `verb` is ignored. PROGRAM is LaunchPath() of the
    // program's path (the /usr/bin link of an installed gauge). Not started:
    // 2 when bootlace is missing, 5 when it may not be run, 11 when it could
    // not be started. Unfinished when it is still running at the end of the
    // wait (it is then ended) or was killed by a signal.
    SiblingRun StartSibling(const std::string& verb, const std::string& argument,
                            const std::string& title) override;
    // BootlaceMessage() naming the autostart folder.
    std::string SiblingMessage(std::optional<int32_t> exitCode) override;

  private:
    std::string programPath_;
    std::chrono::milliseconds wait_;
};

// The running program's path with every link resolved.
std::string RunningProgramPath();

}  // namespace dialvane
