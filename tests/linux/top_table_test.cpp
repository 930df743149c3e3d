// dialvane-top's rows: the order they are read in and the two ways they are
// written.

#include "linux/top_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialvane {
namespace {

ProcessRow Row(std::string name, std::string pid, std::string share,
               PackedColor color = RunningProcessColor) {
    return {std::move(name), std::move(pid), std::move(share), color};
}

std::vector<std::string> Ids(const std::vector<ProcessRow>& rows) {
    std::vector<std::string> ids;
    for (const ProcessRow& row : rows) ids.push_back(row.PID);
    return ids;
}

TEST(RowStateTest, TheRowColourAsAWord) {
    EXPECT_STREQ(RowState(Row("a", "1", "", NewProcessColor)), "new");
    EXPECT_STREQ(RowState(Row("a", "1", "", EndedProcessColor)), "ended");
    EXPECT_STREQ(RowState(Row("a", "1", "", RunningProcessColor)), "running");
}

TEST(SortByShareTest, HighestShareFirstThenTheRowsWithoutOneByProcessId) {
    struct Case {
        const char* label;
        std::string separator;
        std::vector<ProcessRow> rows;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"numbers, not text: 10 above 9",
         ".",
         {Row("a", "5", "9.00"), Row("b", "6", "10.00"), Row("c", "7", "0.50")},
         {"6", "5", "7"}},
        {"the idle row is sorted like any other",
         ".",
         {Row("idle", "0", "40.00"), Row("x", "12", "55.00"), Row("y", "13", "5.00")},
         {"12", "0", "13"}},
        {"equal shares by id, numerically",
         ".",
         {Row("a", "100", "1.00"), Row("b", "20", "1.00"), Row("c", "3", "1.00")},
         {"3", "20", "100"}},
        {"no share (empty or not a number) after every share, even 0",
         ".",
         {Row("a", "9", ""), Row("b", "4", "0.00"), Row("c", "2", "junk"), Row("d", "8", "3.25"),
          Row("e", "1", "")},
         {"8", "4", "1", "2", "9"}},
        {"the locale's separator",
         ",",
         {Row("a", "1", "1,50"), Row("b", "2", "12,25"), Row("c", "3", "1.75")},
         {"2", "1", "3"}},
        {"not a finite number counts as none",
         ".",
         {Row("a", "1", "inf"), Row("b", "2", "nan"), Row("c", "3", "0.01")},
         {"3", "1", "2"}},
        {"empty", ".", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<ProcessRow> rows = c.rows;
        SortByShare(rows, c.separator);
        EXPECT_EQ(Ids(rows), c.ids);
        // Rows move whole.
        for (const ProcessRow& row : rows) {
            bool found = false;
            for (const ProcessRow& given : c.rows) found = found || given == row;
            EXPECT_TRUE(found) << row.Caption;
        }
    }
}

TEST(FormatTableTest, AHeaderAndAlignedColumnsWithNamesEscapedAndCut) {
    const std::vector<ProcessRow> rows = {
        Row("idle", "0", "97.50"),
        Row("some-very-long-program-name-that-goes-on", "4242", "1.25", NewProcessColor),
        Row("\nload cpu=0 m", "77", "", EndedProcessColor),
    };
    EXPECT_EQ(FormatTable(rows, 16),
              "NAME               PID   CPU%  STATE\n"
              "idle                 0  97.50  running\n"
              "some-very-long-+  4242   1.25  new\n"
              "\\nload cpu=0 m      77      -  ended\n");
}

TEST(FormatTableTest, TheNameColumnIsAsWideAsTheWidestNameWithinTheBound) {
    struct Case {
        const char* label;
        std::vector<ProcessRow> rows;
        std::string text;
    };
    const Case cases[] = {
        {"no rows: the header alone", {}, "NAME  PID  CPU%  STATE\n"},
        {"short names: the header's width",
         {Row("sh", "1", "0.00")},
         "NAME  PID  CPU%  STATE\n"
         "sh      1  0.00  running\n"},
        {"wide characters count two columns",
         {Row("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "1", "2.00"), Row("abc", "22", "1.00")},
         "NAME    PID  CPU%  STATE\n"
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e    1  2.00  running\n"
         "abc      22  1.00  running\n"},
        {"ids wider than the header",
         {Row("a", "4194304", "100.00")},
         "NAME      PID    CPU%  STATE\n"
         "a     4194304  100.00  running\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FormatTable(c.rows), c.text);
    }
    // The bound: a name of 100 characters takes TableNameWidth columns.
    const std::string table = FormatTable({Row(std::string(100, 'x'), "1", "0.00")});
    const std::string second = table.substr(table.find('\n') + 1);
    EXPECT_EQ(second, std::string(TableNameWidth - 1, 'x') + "+    1  0.00  running\n");
}

TEST(FormatTabsTest, EveryRowWholeAndTabSeparatedWithNamesEscaped) {
    const std::vector<ProcessRow> rows = {
        Row("idle", "0", "97.50"),
        Row("some-very-long-program-name-that-goes-on", "4242", "1.25", NewProcessColor),
        Row("\nload cpu=0 m", "77", "", EndedProcessColor),
        Row("a\tb\\", "78", "0.00"),
    };
    EXPECT_EQ(FormatTabs(rows),
              "idle\t0\t97.50\trunning\n"
              "some-very-long-program-name-that-goes-on\t4242\t1.25\tnew\n"
              "\\nload cpu=0 m\t77\t\tended\n"
              "a\\tb\\\\\t78\t0.00\trunning\n");
    EXPECT_EQ(FormatTabs({}), "");
}

}  // namespace
}  // namespace dialvane
