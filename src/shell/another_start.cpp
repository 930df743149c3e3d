// The end of a start that met the running copy of its gauge.

#include "shell/another_start.h"

namespace dialvane {

std::optional<StartEnd> EndOfStart(const ClaimResult& claim, const std::string& title,
                                   const std::string& settingsPath) {
    const std::string file = "the settings file \"" + settingsPath + "\"";
    switch (claim.outcome) {
        case ClaimOutcome::Run:
            return std::nullopt;
        case ClaimOutcome::HandedOver:
            return StartEnd{0, ""};
        case ClaimOutcome::ShownElsewhere:
            // Shown where it runs; a person here would see nothing.
            return StartEnd{0, title + " already runs for " + file + " on display " + claim.detail +
                                   ", and was shown there. One gauge uses a settings file."};
        case ClaimOutcome::NoAnswer:
            return StartEnd{1, title + " already runs for " + file +
                                   ", but it does not answer (it may hang, or run in another "
                                   "session of this user). This start ends."};
        case ClaimOutcome::NoLock:
            return StartEnd{1, title + " cannot make sure that it is the only gauge using " + file +
                                   ": " + claim.detail + ". This start ends."};
    }
    return std::nullopt;
}

}  // namespace dialvane
