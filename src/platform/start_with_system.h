#pragma once
// The registration that starts the program with the system. The program only
// reads it; its sibling program (Bootlace) writes or removes it.

#include <cstdint>
#include <optional>
#include <string>

namespace dialvane {

// What became of one run of the sibling program.
struct SiblingRun {
    enum class Result {
        NotStarted,  // Code: the launch error number (2 file not found, 5 access denied, ...)
        Declined,    // the person said no to the elevation prompt
        Ended,       // Code: the sibling's exit code, 0 for done
        Unfinished,  // still running when the wait ended, or killed before it ended
    };
    Result result = Result::Ended;
    int32_t Code = 0;

    bool operator==(const SiblingRun&) const = default;
};

class StartWithSystem {
  public:
    virtual ~StartWithSystem() = default;
    // The menu entry's caption: "Start with windows"; on Linux "Start at login".
    virtual std::string MenuCaption() = 0;
    // True when the registration named `title` exists, is not empty and is
    // not switched off by the system's own start-up manager. Throws when it
    // exists in a form that cannot be read as text (a registry value of
    // another type).
    virtual bool IsRegistered(const std::string& title) = 0;
    // Major version x 10 + minor version of the system; nullopt when it
    // cannot tell (and on systems without elevation).
    virtual std::optional<int32_t> SystemVersion() = 0;
    // Starts the sibling program from the program's own folder, hidden, with
    // `argument` ("1" register, "0" unregister) for the program `title`,
    // using `verb` ("open" or "runas"), and waits a bounded time for it to
    // end. Events keep being handled while it waits (timers tick, windows
    // paint), so the core may be entered meanwhile.
    virtual SiblingRun StartSibling(const std::string& verb, const std::string& argument,
                                    const std::string& title) = 0;
    // The message for a run that ended with the non-zero exit code
    // `exitCode`, or (nullopt) that did not end: what went wrong, in words of
    // this system.
    virtual std::string SiblingMessage(std::optional<int32_t> exitCode) = 0;
};

}  // namespace dialvane
