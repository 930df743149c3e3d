// Share cells formatted and read with the user's separator.

#include "processes/share_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dialvane {
namespace {

// FormatShare rounds to two decimals before the sign is settled: 99.99975 becomes 100.00, and
// -0.001 becomes 0.00 without a minus.
TEST(ShareText, FormatsTwoDecimalsWithTheSeparator) {
    // A separator may take several bytes. The digits after that one are escapes too, since a hex
    // escape would swallow a plain 5 as part of itself.
    struct Case {
        double value;
        const char* sep;
        const char* text;
    } cases[] = {
        {80.0, ".", "80.00"},  {5.0, ".", "5.00"},       {99.99975, ".", "100.00"},
        {12.34, ",", "12,34"}, {-0.37, ".", "-0.37"},    {-0.001, ".", "0.00"},
        {0.004, ",", "0,00"},  {1234.5, ".", "1234.50"}, {0.5, "\xd9\xab", "0\xd9\xab\x35\x30"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatShare(c.value, c.sep), c.text) << c.value;
}

TEST(ShareText, ParsesWhatItFormats) {
    EXPECT_DOUBLE_EQ(ParseShare("12,50", ","), 12.5);
    EXPECT_DOUBLE_EQ(ParseShare(" 87.5 ", "."), 87.5);
    EXPECT_DOUBLE_EQ(ParseShare("-0.37", "."), -0.37);
    EXPECT_DOUBLE_EQ(ParseShare("100", ","), 100.0);
    // These values have at most two decimals, so formatting loses nothing.
    for (double v : {0.0, 3.14, 99.99, 100.0, -2.5}) {
        EXPECT_DOUBLE_EQ(ParseShare(FormatShare(v, ","), ","), v);
    }
}

TEST(ShareText, RefusesWhatIsNotANumberOfTheLocale) {
    for (const char* bad : {"", "  ", "abc", "12,5x", "1e5", "--1"}) {
        EXPECT_THROW(ParseShare(bad, "."), std::invalid_argument) << bad;
    }
    // A point is refused when the separator is a comma, not skipped or taken as one.
    EXPECT_THROW(ParseShare("12.50", ","), std::invalid_argument);
}

}  // namespace
}  // namespace dialvane
