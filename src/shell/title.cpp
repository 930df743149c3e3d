// The application title from the executable's file name.

#include "shell/title.h"

#include <cctype>

namespace dialvane {

std::string ApplicationTitle(const std::string& executableFileName) {
    std::string name = executableFileName;
    // The folder goes before the cut at the full stop, or "C:\v1.2\Dialvane.exe" would end at the
    // dot in "v1.2".
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (auto dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    for (size_t i = 1; i < name.size(); ++i) {
        // tolower is undefined for negative char values, hence the cast.
        name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

}  // namespace dialvane
