#pragma once
// The registration that starts the program with the system. The program only
// reads it; its sibling program (Bootlace) writes or removes it.

#include <cstdint>
#include <optional>
#include <string>

namespace dialvane {

class StartWithSystem {
  public:
    virtual ~StartWithSystem() = default;
    // The menu entry's caption: "Start with windows"; on Linux "Start at login".
    virtual std::string MenuCaption() = 0;
    // True when the registration named `title` exists and is not empty.
    // Throws when it exists in a form that cannot be read as text (a
    // registry value of another type).
    virtual bool ReadFromRunKey(const std::string& title) = 0;
    // Major version x 10 + minor version of the system; nullopt when it
    // cannot tell (and on systems without elevation).
    virtual std::optional<int32_t> SystemVersion() = 0;
    // Starts the sibling program from the program's own folder, hidden and
    // without waiting, with `argument` ("1" register, "0" unregister) for the
    // program `title`, using `verb` ("open" or "runas"). Returns a value
    // above 32 on success, else the launch error number (2 file not found,
    // 5 access denied, ...).
    virtual int32_t StartSibling(const std::string& verb, const std::string& argument,
                                 const std::string& title) = 0;
};

}  // namespace dialvane
