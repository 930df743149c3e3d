#pragma once
// Starts the desktop's system monitor, without a shell and without waiting.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace dialvane {

struct LaunchCommand {
    std::string program;  // an absolute path
    std::vector<std::string> arguments;
    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

// The first system monitor that `find` locates (it maps a program name to its
// path, "" when absent), else the first terminal running "top", else nothing.
std::optional<LaunchCommand> SystemMonitorCommand(
    const std::function<std::string(const std::string&)>& find);

// What SystemMonitorCommand would start, in words: "Starts GNOME System
// Monitor", "Starts top in xterm", or that nothing was found.
std::string SystemMonitorTip(const std::function<std::string(const std::string&)>& find);

class QtLauncher : public Launcher {
  public:
    bool ShowTaskManager() override;
    std::string TaskManagerTip() override;
};

}  // namespace dialvane
