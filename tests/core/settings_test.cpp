// The settings' text form: each line's fallback and the round trip.

#include <gtest/gtest.h>

#include "shell/settings_text.h"

namespace dialvane {
namespace {

// Each row pairs a whole settings text with the values ParseSettings must give for it, and one
// loop runs the rows, so a new case needs only a new row. The text holds six lines in a fixed
// order: format, step, on-top text, X, Y and smooth pointing. A missing or unusable line falls
// back by itself, and the lines after it still count. The second test goes the other way, through
// FormatSettings and back.
struct ParseCase {
    const char* name;
    const char* file;
    int32_t format;
    int32_t step;
    const char* onTop;
    Point location;
    bool smooth;
};

// Format takes 0 or 1 and step goes up to 4; beyond that they become 0 instead of the nearest
// limit, and a coordinate outside 32 bits does the same. Blanks or one sign before a number are
// accepted, but a blank after it spoils the line: "3 " gives X = 0.
TEST(Settings, ParsesEachLineWithItsFallback) {
    const ParseCase cases[] = {
        {"defaults", "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n", 0, 0, "0", {0, 0}, true},
        {"all set", "1\r\n4\r\n1\r\n-200\r\n300\r\nFALSE\r\n", 1, 4, "1", {-200, 300}, false},
        {"five lines", "1\r\n2\r\n1\r\n10\r\n20\r\n", 1, 2, "1", {10, 20}, true},
        {"false in small letters", "0\r\n0\r\n0\r\n5\r\n6\r\nfalse\r\n", 0, 0, "0", {5, 6}, true},
        {"yes is on top", "0\r\n0\r\nyes\r\n5\r\n6\r\nTRUE\r\n", 0, 0, "yes", {5, 6}, true},
        {"empty on-top line is on top", "0\r\n0\r\n\r\n5\r\n6\r\n", 0, 0, "", {5, 6}, true},
        {"LF only", "1\n3\n0\n7\n8\nFALSE\n", 1, 3, "0", {7, 8}, false},
        {"no final line end", "1\r\n3\r\n0\r\n7\r\n8\r\nFALSE", 1, 3, "0", {7, 8}, false},
        {"extra lines", "1\r\n1\r\n0\r\n1\r\n2\r\nTRUE\r\njunk\r\n", 1, 1, "0", {1, 2}, true},
        {"empty file", "", 0, 0, "0", {0, 0}, true},
        {"two lines", "1\r\n2\r\n", 1, 2, "0", {0, 0}, true},
        {"format out of range", "2\r\n1\r\n0\r\n1\r\n2\r\n", 0, 1, "0", {1, 2}, true},
        {"negative format", "-1\r\n1\r\n0\r\n1\r\n2\r\n", 0, 1, "0", {1, 2}, true},
        {"step out of range", "1\r\n5\r\n0\r\n1\r\n2\r\n", 1, 0, "0", {1, 2}, true},
        {"step not a number", "1\r\nhalf\r\n0\r\n1\r\n2\r\n", 1, 0, "0", {1, 2}, true},
        {"X not a number", "1\r\n1\r\n0\r\n1.5\r\n2\r\n", 1, 1, "0", {0, 2}, true},
        {"Y too large", "1\r\n1\r\n0\r\n3\r\n99999999999\r\n", 1, 1, "0", {3, 0}, true},
        {"X lowest", "1\r\n1\r\n0\r\n-2147483648\r\n4\r\n", 1, 1, "0", {INT32_MIN, 4}, true},
        {"Y highest", "1\r\n1\r\n0\r\n3\r\n2147483647\r\n", 1, 1, "0", {3, INT32_MAX}, true},
        {"X below 32 bits", "1\r\n1\r\n0\r\n-2147483649\r\n4\r\n", 1, 1, "0", {0, 4}, true},
        {"Y above 32 bits", "1\r\n1\r\n0\r\n3\r\n2147483648\r\n", 1, 1, "0", {3, 0}, true},
        {"blanks before numbers", "1\r\n 2\r\n0\r\n -5\r\n+7\r\n", 1, 2, "0", {-5, 7}, true},
        {"trailing blank", "1 \r\n1\r\n0\r\n3 \r\n4\r\n", 0, 1, "0", {0, 4}, true},
        {"two signs", "1\r\n+-0\r\n0\r\n+-5\r\n-+6\r\n", 1, 0, "0", {0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = ParseSettings(c.file);
        EXPECT_EQ(s.Format, c.format);
        EXPECT_EQ(s.Step, c.step);
        // The on-top text is kept as written, so an empty line stays "" while a missing one
        // becomes "0".
        EXPECT_EQ(s.OnTopText, c.onTop);
        EXPECT_EQ(s.Location, c.location);
        EXPECT_EQ(s.SmoothPointing, c.smooth);
    }
}

TEST(Settings, WritesSixCrLfLinesThatReadBackUnchanged) {
    Settings s;
    EXPECT_EQ(FormatSettings(s), "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");

    // Each value differs from its default, so one lost in writing or reading would show.
    s.Format = 1;
    s.Step = 3;
    s.OnTopText = "yes";
    s.Location = {-200, 300};
    s.SmoothPointing = false;
    const std::string text = FormatSettings(s);
    EXPECT_EQ(text, "1\r\n3\r\nyes\r\n-200\r\n300\r\nFALSE\r\n");
    Settings back = ParseSettings(text);
    // Comparing texts covers all six lines at once.
    EXPECT_EQ(FormatSettings(back), text);
}

}  // namespace
}  // namespace dialvane
