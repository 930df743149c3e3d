// Parsing the /proc texts from fixtures.

#include "linux/proc_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace dialvane {
namespace {

// Field 3 onward of a real stat line; utime 14, stime 15, starttime 22.
std::string StatLine(const std::string& pidAndName, const std::string& utime = "250",
                     const std::string& stime = "75", const std::string& start = "117605") {
    return pidAndName + " S 1 1 1 0 -1 4194560 8000 1000 12 0 " + utime + " " + stime +
           " 3 4 20 0 1 0 " + start +
           " 3133440 381 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 17 1 0 0 0 0 0\n";
}

TEST(ParseStatLineTest, ReadsIdNameAndTimes) {
    struct Case {
        std::string line;
        uint32_t pid;
        std::string name;
    };
    const Case cases[] = {
        {StatLine("1 (systemd)"), 1, "systemd"},
        {StatLine("4242 (Web Content)"), 4242, "Web Content"},
        {StatLine("77 (a) b (c))"), 77, "a) b (c)"},
        {StatLine("78 ((sd-pam))"), 78, "(sd-pam)"},
        {StatLine("79 ()"), 79, ""},
        {StatLine("80 (x 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20)"), 80,
         "x 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
        {StatLine("4294967295 (max)"), 4294967295u, "max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto f = ParseStatLine(c.line);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->Pid, c.pid);
        EXPECT_EQ(f->Name, c.name);
        EXPECT_EQ(f->UserTicks, 250u);
        EXPECT_EQ(f->SystemTicks, 75u);
        EXPECT_EQ(f->StartTicks, 117605u);
    }
}

TEST(ParseStatLineTest, LargeTimesAndALineCutAfterTheStartTime) {
    auto f = ParseStatLine(
        StatLine("9 (big)", "18446744073709551615", "4294967296", "9999999999").substr(0, 120));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->UserTicks, 18446744073709551615u);
    EXPECT_EQ(f->SystemTicks, 4294967296u);
    EXPECT_EQ(f->StartTicks, 9999999999u);
}

TEST(ParseStatLineTest, RejectsWhatIsNotAStatLine) {
    const std::string cases[] = {
        "",
        "garbage",
        "12 no parentheses S 1 1",
        "(name) S 1 1 1 0 -1 0 0 0 0 0 1 2 3 4 20 0 1 0 5",
        "x1 (name)" + StatLine(""),
        "12 (name) S 1 1 1 0 -1 0 0 0 0 0 1 2 3 4 20 0 1 0",  // ends before starttime
        StatLine("12 (name)", "-5"),
        StatLine("12 (name)", "1", "2x"),
        "12 (name",
        "12 name) S",
    };
    for (const auto& line : cases) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseStatLine(line).has_value());
    }
}

TEST(MemoryLoadFromMeminfoTest, RoundsToNearestHalvesToEven) {
    struct Case {
        const char* text;
        std::optional<int64_t> load;
    };
    const Case cases[] = {
        {"MemTotal:       24683548 kB\nMemFree:        21757324 kB\n"
         "MemAvailable:   23311328 kB\nBuffers:          12 kB\n",
         6},                                                // 5.559...
        {"MemTotal: 1000 kB\nMemAvailable: 875 kB\n", 12},  // 12.5 -> 12
        {"MemTotal: 1000 kB\nMemAvailable: 865 kB\n", 14},  // 13.5 -> 14
        {"MemTotal: 1000 kB\nMemAvailable: 874 kB\n", 13},  // 12.6
        {"MemTotal: 1000 kB\nMemAvailable: 0 kB\n", 100},
        {"MemTotal: 1000 kB\nMemAvailable: 1000 kB\n", 0},
        {"MemAvailable: 250 kB\nMemTotal: 1000 kB", 75},    // any order, no final newline
        {"MemTotal: 1000 kB\nMemAvailable: 2000 kB\n", 0},  // never below zero
        {"MemTotal: 1000 kB\nMemFree: 500 kB\n", std::nullopt},
        {"MemTotal: 0 kB\nMemAvailable: 0 kB\n", std::nullopt},
        {"MemAvailable: 5 kB\n", std::nullopt},
        {"", std::nullopt},
        {"MemTotalX: 1000 kB\nMemAvailable: 500 kB\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MemoryLoadFromMeminfo(c.text), c.load);
    }
}

TEST(TicksTo100nsTest, ConvertsWithoutOverflowOrDrift) {
    EXPECT_EQ(TicksTo100ns(1, 100), 100'000u);
    EXPECT_EQ(TicksTo100ns(250, 100), 25'000'000u);
    EXPECT_EQ(TicksTo100ns(3, 1000), 30'000u);
    EXPECT_EQ(TicksTo100ns(1, 300), 33'333u);
    // A century of ticks at 100 Hz must not wrap.
    EXPECT_EQ(TicksTo100ns(315'360'000'000u, 100), 31'536'000'000'000'000u);
    EXPECT_EQ(TicksTo100ns(5, 0), 0u);
}

}  // namespace
}  // namespace dialvane

namespace dialvane {
namespace {

TEST(CpuTicksFromStatTest, IdleIsIdlePlusIowaitTotalIsEveryTimeFieldButGuest) {
    struct Case {
        const char* text;
        std::optional<CpuTicks> ticks;
    };
    const Case cases[] = {
        {"cpu  4705 356 584 3699176 23060 0 277 0 0 0\ncpu0 1 2 3 4 5 6 7 8 9 10\n",
         CpuTicks{3699176 + 23060, 4705 + 356 + 584 + 3699176 + 23060 + 277}},
        // steal counts, guest and guest_nice (already inside user) do not
        {"cpu  10 20 30 400 50 6 7 80 900 1000\n", CpuTicks{450, 603}},
        {"cpu  1 2 3 18446744073709551000 600\n",
         CpuTicks{18446744073709551600u, 18446744073709551606u}},
        {"cpu  1 2 3 18446744073709551000 600 10\n", std::nullopt},  // does not fit
        {"cpu 1 2 3 40\nintr 5\n", CpuTicks{40, 46}},                // an old kernel without iowait
        {"cpu  1 2 3 4 5", CpuTicks{9, 15}},  // cut after the line, no newline
        {"cpu0 1 2 3 4 5\n", std::nullopt},
        {"intr 1 2 3 4 5\ncpu  1 2 3 4 5\n", std::nullopt},
        {"cpu  1 2 3\n", std::nullopt},
        {"cpu  1 2 x 4 5\n", std::nullopt},
        {"cpu  1 2 3 4 5 6 7 8 x\n", CpuTicks{9, 36}},  // a guest field is never read
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CpuTicksFromStat(c.text), c.ticks);
    }
}

TEST(FullProcessNameTest, ACutShortNameTakesTheNameItIsTheStartOf) {
    using namespace std::string_literals;
    struct Case {
        const char* label;
        std::string shortName;
        std::string cmdline;
        std::string exe;
        std::string name;
    };
    const Case cases[] = {
        {"the first argument", "some-very-long-", "/usr/bin/some-very-long-program-name\0--flag\0"s,
         "", "some-very-long-program-name"},
        {"a first argument without a folder", "some-very-long-", "some-very-long-program-name\0"s,
         "", "some-very-long-program-name"},
        {"the first argument before the executable: the name it was started under",
         "some-very-long-", "/usr/bin/some-very-long-alias\0"s,
         "/usr/bin/some-very-long-program-name", "some-very-long-alias"},
        {"the executable when the first argument was rewritten", "some-very-long-", "sv: worker\0"s,
         "/opt/x/some-very-long-program-name", "some-very-long-program-name"},
        {"an executable replaced since it started", "some-very-long-", ""s,
         "/opt/x/some-very-long-program-name (deleted)", "some-very-long-program-name"},
        {"a script: its interpreter comes first", "networkd-dispat",
         "/usr/bin/python3\0/usr/bin/networkd-dispatcher\0--run-startup-triggers\0"s,
         "/usr/bin/python3.11", "networkd-dispatcher"},
        {"a script after the interpreter's options", "unattended-upgr",
         "/usr/bin/python3\0-u\0/usr/share/unattended-upgrades/unattended-upgrade-shutdown\0"s,
         "/usr/bin/python3.11", "unattended-upgrade-shutdown"},
        {"a title rewritten into one blank-separated string", "some-very-long-",
         "/usr/lib/some-very-long-program-name --type=renderer --dir=/tmp/x"s, "",
         "some-very-long-program-name"},
        {"a path with blanks", "some-very-long-", "/opt/My Apps/some-very-long-program-name\0"s, "",
         "some-very-long-program-name"},
        {"a cut multi-byte character is made whole",
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3",
         "/usr/bin/\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\0"s, "",
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(c.shortName.size(), ShortNameBytes);
        EXPECT_EQ(FullProcessName(c.shortName, c.cmdline, c.exe), c.name);
    }
}

TEST(FullProcessNameTest, TheShortNameStaysWhenNothingExtendsIt) {
    using namespace std::string_literals;
    struct Case {
        const char* label;
        std::string shortName;
        std::string cmdline;
        std::string exe;
    };
    const Case cases[] = {
        {"not cut: shorter than the kernel keeps", "bash", "/usr/bin/bash-static\0"s,
         "/usr/bin/bash-static"},
        {"not cut: a name the process gave itself", "\nload cpu=0 m", "/usr/bin/python3\0x.py\0"s,
         "/usr/bin/python3.11"},
        {"a name it gave itself of the full length", "my-worker-name-",
         "/usr/bin/python3\0server.py\0"s, "/usr/bin/python3.11"},
        {"a kernel thread: nothing to read", "kworker/0:1-eve", "", ""},
        {"a zombie or an ended process", "some-very-long-", "", ""},
        {"candidates that differ after the first bytes", "abcdefghijklmno",
         "/x/abcdefghijklmnX\0/y/abcdefghijklmn\0"s, "/z/abcdefghijklmnY"},
        {"a folder of the name is not the name", "some-very-long-",
         "/opt/some-very-long-program-name/run\0"s, "/opt/some-very-long-program-name/run"},
        {"empty arguments only", "some-very-long-", "\0\0\0"s, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FullProcessName(c.shortName, c.cmdline, c.exe), c.shortName);
    }
}

}  // namespace
}  // namespace dialvane
