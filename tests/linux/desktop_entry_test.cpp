// Reading and writing the autostart desktop entry, on small byte fixtures.

#include "linux/desktop_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dialvane {
namespace {

TEST(AutostartEntryRegistersTest, ReadsExecAndHiddenOfTheMainGroup) {
    struct Case {
        const char* name;
        std::string entry;
        bool registers;
    } cases[] = {
        {"plain", "[Desktop Entry]\nType=Application\nExec=/opt/d/dialvane\n", true},
        {"CR LF", "[Desktop Entry]\r\nExec=/opt/d/dialvane\r\nHidden=false\r\n", true},
        {"no final line end", "[Desktop Entry]\nExec=x", true},
        {"blanks around =", "[Desktop Entry]\nExec = x\n", true},
        {"empty Exec", "[Desktop Entry]\nExec=\n", false},
        {"blank Exec", "[Desktop Entry]\nExec=   \r\n", false},
        {"no Exec", "[Desktop Entry]\nType=Application\nName=x\n", false},
        {"Hidden", "[Desktop Entry]\nExec=x\nHidden=true\n", false},
        {"Hidden before Exec", "[Desktop Entry]\nHidden=true\nExec=x\n", false},
        {"Hidden CR LF", "[Desktop Entry]\r\nExec=x\r\nHidden=true\r\n", false},
        {"Hidden is case-sensitive", "[Desktop Entry]\nExec=x\nHidden=True\n", true},
        {"missing group", "Exec=x\n", false},
        {"Exec in another group", "[Desktop Entry]\nName=x\n[Desktop Action new]\nExec=x\n", false},
        {"Hidden in another group", "[Desktop Entry]\nExec=x\n[Desktop Action new]\nHidden=true\n",
         true},
        {"group after another", "[Other]\nExec=\n[Desktop Entry]\nExec=x\n", true},
        {"localised Exec only", "[Desktop Entry]\nExec[de]=x\n", false},
        {"localised Hidden", "[Desktop Entry]\nExec=x\nHidden[de]=true\n", true},
        {"commented out", "[Desktop Entry]\n# Exec=x\n#Exec=y\n", false},
        {"comments and blank lines", "# made by hand\n\n[Desktop Entry]\n\n# c\nExec=x\n", true},
        {"group name with blank", "[Desktop  Entry]\nExec=x\n", false},
        {"line without =", "[Desktop Entry]\nExec\n", false},
        {"empty file", "", false},
        {"binary", std::string("\0\xff\x01[Desktop Entry]Exec=x", 24), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutostartEntryRegisters(c.entry), c.registers) << c.name;
    }
}

TEST(QuoteExecArgumentTest, QuotesEscapesAndDoublesPercent) {
    struct Case {
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"/usr/bin/dialvane", R"("/usr/bin/dialvane")"},
        {"/home/a b/dialvane", R"("/home/a b/dialvane")"},
        {R"(/x/"q")", R"("/x/\"q\"")"},
        {"/x/`id`", R"("/x/\`id\`")"},
        {"/x/$HOME", R"("/x/\$HOME")"},
        {R"(/x/a\b)", R"("/x/a\\b")"},
        {"/x/100%", R"("/x/100%%")"},
        {"/x/%f", R"("/x/%%f")"},
        {"/x/it's;&|<>*?#~()", R"x("/x/it's;&|<>*?#~()")x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
    }
}

TEST(EscapeStringValueTest, EscapesBackslashAndControlCharacters) {
    EXPECT_EQ(EscapeStringValue("plain name"), "plain name");
    EXPECT_EQ(EscapeStringValue("a\\b\nc\rd\te"), "a\\\\b\\nc\\rd\\te");
}

// Undoes the two levels of escaping as a desktop reads an Exec key: the
// string value's escapes, then the quoting, then "%%". Written apart from
// the writer so that a fault in one is not repeated in the other.
std::vector<std::string> ReadExec(const std::string& value) {
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            unescaped += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> args;
    std::string arg;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (quoted && c == '\\' && i + 1 < unescaped.size()) {
            arg += unescaped[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            arg += '%';
            ++i;
        } else if (c == ' ' && !quoted) {
            if (any) args.push_back(arg);
            arg.clear();
            any = false;
        } else {
            arg += c;
            any = true;
        }
    }
    if (any) args.push_back(arg);
    return args;
}

std::string KeyOf(const std::string& text, const std::string& key) {
    const auto start = text.find("\n" + key + "=");
    if (start == std::string::npos) return "<missing>";
    const auto from = start + key.size() + 2;
    return text.substr(from, text.find('\n', from) - from);
}

TEST(AutostartEntryTextTest, AnyProgramPathReadsBackAsTheProgramStarted) {
    const std::string paths[] = {
        "/opt/dialvane/dialvane",
        "/home/jo/My Programs/dial vane",
        R"(/tmp/we"ird/$x/`y`/a\b/100%/%f/tab	here)",
        "/tmp/line\nbreak/dialvane",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string text = AutostartEntryText("dialvane", path, "A gauge", "dialvane");
        EXPECT_TRUE(AutostartEntryRegisters(text));
        const std::vector<std::string> args = ReadExec(KeyOf(text, "Exec"));
        // GLib-based sessions look for the first argument before "%%" is
        // read: a path with a '%' is handed to env, which has none.
        if (path.find('%') == std::string::npos) {
            EXPECT_EQ(args, std::vector<std::string>{path});
        } else {
            EXPECT_EQ(args, (std::vector<std::string>{"/usr/bin/env", path}));
        }
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0].find('%'), std::string::npos);
        // One line per key: nothing of the path spills into a line of its own.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
    }
}

TEST(AutostartEntryTextTest, NamesTheApplication) {
    const std::string text = AutostartEntryText("My gauge", "/x/d", "Load gauge", "my-icon");
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(KeyOf(text, "Type"), "Application");
    EXPECT_EQ(KeyOf(text, "Name"), "My gauge");
    EXPECT_EQ(KeyOf(text, "Comment"), "Load gauge");
    EXPECT_EQ(KeyOf(text, "Terminal"), "false");
    EXPECT_EQ(KeyOf(text, "Icon"), "my-icon");
    EXPECT_EQ(KeyOf(text, "Hidden"), "<missing>");
    // A session skips the entry once the program is gone.
    EXPECT_EQ(KeyOf(text, "TryExec"), "/x/d");
    EXPECT_EQ(KeyOf(AutostartEntryText("g", "/a b/100%/d", "", ""), "TryExec"), "/a b/100%/d");
}

}  // namespace
}  // namespace dialvane
