#pragma once
// What a start makes of the running copy of its gauge: the outcomes that both
// platforms' guards give, and what each one means for this start. A start
// never becomes a second gauge for a settings file that one already uses.

#include <optional>
#include <string>

namespace dialvane {

enum class ClaimOutcome {
    Run,             // this start is the running copy
    HandedOver,      // the running copy has shown itself, here
    ShownElsewhere,  // it has shown itself on another display (detail: which)
    NoAnswer,        // a copy holds the lock but does not answer
    NoLock,          // no lock can be had (detail: why not)
};

struct ClaimResult {
    ClaimOutcome outcome = ClaimOutcome::Run;
    std::string detail;
};

// How a start that does not run the gauge ends: its exit code, and what to
// tell the person in a box titled with the application title ("" nothing).
struct StartEnd {
    int exitCode = 0;
    std::string message;
};

// nullopt when this start runs the gauge.
std::optional<StartEnd> EndOfStart(const ClaimResult& claim, const std::string& title,
                                   const std::string& settingsPath);

}  // namespace dialvane
