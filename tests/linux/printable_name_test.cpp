// Escaping of process names: every byte a process can choose for its name,
// and what it must become so that it cannot pose as another line or column.

#include "linux/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace dialvane {
namespace {

using namespace std::string_literals;

// Reads the escapes back: the test's own inverse of EscapeName.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        const char kind = text.at(++i);
        const std::string named = "abtnvfr", bytes = "\a\b\t\n\v\f\r";
        if (kind == '\\') {
            out += '\\';
        } else if (kind == 'x') {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += bytes.at(named.find(kind));
        }
    }
    return out;
}

TEST(EscapeNameTest, ControlsInvisibleAndInvalidBytesBecomeEscapes) {
    struct Case {
        std::string name;
        std::string escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"bash", "bash"},
        {"Web Content", "Web Content"},
        {"(sd-pam)", "(sd-pam)"},
        // The forged readings line and its friends.
        {"\nload cpu=0 m", "\\nload cpu=0 m"},
        {"a\tb", "a\\tb"},
        {"\r\a\b\v\f", "\\r\\a\\b\\v\\f"},
        {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"a\0b"s, "a\\x00b"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        // A backslash of the name itself cannot be read as an escape.
        {"back\\nslash", "back\\\\nslash"},
        // Valid UTF-8 that draws something passes.
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
        // Not UTF-8: cut, stray, overlong, surrogate, beyond U+10FFFF.
        {"\xc3", "\\xc3"},
        {"\xc3(", "\\xc3("},
        {"\x80x", "\\x80x"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xe6\x97", "\\xe6\\x97"},
        // A cut character before a whole one: only the cut one is escaped.
        {"\xe6\xe6\x97\xa5", "\\xe6\xe6\x97\xa5"},
        // Valid, but invisible controls: C1 (U+009B starts a terminal
        // command), line separator, right-to-left override, zero-width
        // space, byte order mark.
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b"
         "31m"},
        {"a\xe2\x80\xa8"
         "b",
         "a\\xe2\\x80\\xa8"
         "b"},
        {"\xe2\x80\xae"
         "txt.exe",
         "\\xe2\\x80\\xae"
         "txt.exe"},
        {"a\xe2\x80\x8b"
         "b",
         "a\\xe2\\x80\\x8b"
         "b"},
        {"\xef\xbb\xbfname", "\\xef\\xbb\\xbfname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(EscapeName(c.name), c.escaped);
        EXPECT_EQ(Unescape(c.escaped), c.name);
    }
}

// Every byte alone and every pair of bytes: nothing below 0x20 and no DEL
// survives, escaping again only doubles backslashes (so nothing invalid or
// invisible is left), and the bytes can be told back.
TEST(EscapeNameTest, EveryByteAndPairLeavesOnlyPrintableTextThatReadsBack) {
    for (int a = 0; a < 256; ++a) {
        for (int b = -1; b < 256; ++b) {
            std::string name(1, char(a));
            if (b >= 0) name += char(b);
            const std::string escaped = EscapeName(name);
            std::string doubled;
            for (char c : escaped) doubled += c == '\\' ? "\\\\" : std::string(1, c);
            bool clean = true;
            for (char c : escaped) clean = clean && uint8_t(c) >= 0x20 && c != 0x7F;
            ASSERT_TRUE(clean) << testing::PrintToString(name);
            ASSERT_EQ(EscapeName(escaped), doubled) << testing::PrintToString(name);
            ASSERT_EQ(Unescape(escaped), name) << testing::PrintToString(name);
        }
    }
}

TEST(FitNameTest, CutsToTheWidthWithAMarkerAndNeverSplitsAnEscapeOrACharacter) {
    struct Case {
        std::string name;
        size_t width;
        std::string text;
        size_t columns;
    };
    const Case cases[] = {
        {"bash", 10, "bash", 4},
        {"abcd", 4, "abcd", 4},  // just fits: no marker
        {"abcde", 4, "abc+", 4},
        {"some-very-long-program-name", 10, "some-very+", 10},
        {"\nload", 4, "\\nl+", 4},
        {"\x1b[31m", 5, "\\x1b+", 5},
        {"\x1b[31m", 4, "+", 1},  // the escape does not fit beside the marker
        {"a\\", 3, "a\\\\", 3},
        {"a\\b", 3, "a+", 2},  // "\\" takes two columns
        // Wide characters take two columns each.
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 6, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 6},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 5, "\xe6\x97\xa5\xe6\x9c\xac+", 5},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 4, "\xe6\x97\xa5+", 3},
        // A combining mark takes none.
        {"cafe\xcc\x81", 4, "cafe\xcc\x81", 4},
        {"caf\xc3\xa9s", 5, "caf\xc3\xa9s", 5},
        {"caf\xc3\xa9s", 4, "caf+", 4},
        {"", 3, "", 0},
        {"abc", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name) + " in " + std::to_string(c.width));
        const FittedName fitted = FitName(c.name, c.width);
        EXPECT_EQ(fitted.Text, c.text);
        EXPECT_EQ(fitted.Width, c.columns);
        EXPECT_EQ(TextWidth(fitted.Text), fitted.Width);
        EXPECT_LE(fitted.Width, c.width);
    }
}

}  // namespace
}  // namespace dialvane
