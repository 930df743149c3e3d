// What a start that met the running copy of its gauge does.

#include "shell/another_start.h"

#include <gtest/gtest.h>

namespace dialvane {
namespace {

// Feeds EndOfStart one claim outcome per row and compares the result with the row's exit code and
// full message; an empty result means that the start goes on to run the gauge.
TEST(AnotherStart, EachOutcomeEndsTheStartOrLetsItRun) {
    struct Case {
        ClaimOutcome outcome;
        // Ends up inside the message where there is one to complete: the display in the
        // ShownElsewhere row, the cause in the NoLock row.
        std::string detail;
        std::optional<int> exitCode;  // nullopt: the start runs the gauge
        std::string says;             // "" nothing
    } const cases[] = {
        {ClaimOutcome::Run, "", std::nullopt, ""},
        {ClaimOutcome::HandedOver, "", 0, ""},
        {ClaimOutcome::ShownElsewhere, ":1", 0,
         "Dialvane already runs for the settings file \"/h/Dialvane/dialvane.ini\" on display "
         ":1, and was shown there. One gauge uses a settings file."},
        {ClaimOutcome::NoAnswer, "", 1,
         "Dialvane already runs for the settings file \"/h/Dialvane/dialvane.ini\", but it does "
         "not answer (it may hang, or run in another session of this user). This start ends."},
        {ClaimOutcome::NoLock, "/h/Dialvane/dialvane.ini.lock is a link", 1,
         "Dialvane cannot make sure that it is the only gauge using the settings file "
         "\"/h/Dialvane/dialvane.ini\": /h/Dialvane/dialvane.ini.lock is a link. This start ends."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.outcome));
        const auto end = EndOfStart({c.outcome, c.detail}, "Dialvane", "/h/Dialvane/dialvane.ini");
        // Stops the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(end.has_value(), c.exitCode.has_value());
        // The Run row ends here, so its message is not compared.
        if (!end) continue;
        EXPECT_EQ(end->exitCode, *c.exitCode);
        EXPECT_EQ(end->message, c.says);
    }
}

}  // namespace
}  // namespace dialvane
