#pragma once
// The icon an autostart entry names: the program's own when the icon theme
// can find it (the package installs it), else a stock icon every desktop has.

#include <optional>
#include <string>
#include <vector>

namespace dialvane {

// The program's own icon name and the stock one used without it.
inline constexpr const char* ProgramIconName = "dialvane";
inline constexpr const char* StockIconName = "utilities-system-monitor";

// The folders searched for icons, as the XDG base directory rules give them:
// $XDG_DATA_HOME (else $HOME/.local/share) then each entry of $XDG_DATA_DIRS
// (else /usr/local/share and /usr/share), each + "/icons". Relative and empty
// entries are skipped. Arguments are the variables' values, nullopt if unset.
std::vector<std::string> IconFolders(const std::optional<std::string>& dataHome,
                                     const std::optional<std::string>& dataDirs,
                                     const std::optional<std::string>& home);

// ProgramIconName when <an icon folder>/hicolor/48x48/apps/dialvane.png
// exists for this process's environment, else StockIconName.
std::string AutostartIconName();

}  // namespace dialvane
