// The messages for bootlace's exit codes.

#include "linux/bootlace_exit.h"

#include <string_view>
#include <utility>

namespace dialvane {
namespace {

constexpr std::string_view Prefix = "Start at login failed: ";
// Stands for the autostart folder in a text.
constexpr std::string_view FolderMark = "{folder}";

// clang-format off
const std::pair<int32_t, const char*> Messages[] = {
    {BootlaceBadArguments,      "bootlace did not accept the arguments it was given."},
    {BootlaceBadTitle,          "the program's name (up to its first full stop) is empty or no "
                                "plain file name, so no autostart entry can be named after it. "
                                "Rename the program, for example to dialvane, and try again."},
    {BootlaceWriteFailed,       "the autostart entry could not be written or removed in "
                                "{folder}. Check that it is a folder you may write to."},
    {BootlaceNoAutostartFolder, "there is no autostart folder, as neither XDG_CONFIG_HOME nor "
                                "HOME names an absolute folder."},
};
// clang-format on

}  // namespace

std::string BootlaceMessage(std::optional<int32_t> exitCode, const std::string& autostartFolder) {
    std::string text;
    if (!exitCode) {
        text = "bootlace did not finish in time.";
    } else {
        text = "bootlace ended with exit code " + std::to_string(*exitCode) + ".";
        for (const auto& [code, message] : Messages) {
            if (code == *exitCode) text = message;
        }
    }
    if (auto at = text.find(FolderMark); at != std::string::npos) {
        text.replace(at, FolderMark.size(),
                     autostartFolder.empty() ? "the autostart folder" : autostartFolder);
    }
    return std::string(Prefix) + text;
}

}  // namespace dialvane
