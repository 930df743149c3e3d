// Version strings read from version blocks: the program's own and crafted ones.

#include "win32/version_info.h"

#include <gtest/gtest.h>

#include "win32/win_resources.h"

namespace dialvane {
namespace {

TEST(GetVersionInfo, ReadsUnderTheFirstTranslationOnly) {
    struct Case {
        int block;
        const char* ident;
        const char* expected;
    };
    const Case cases[] = {
        {1, "FileDescription", "Dialvane desktop gauge of processor and memory load"},
        {1, "ProductVersion", "2.0.0.0"},
        {1, "FileVersion", "2.0.0.0"},
        {1, "CompanyName", "Dialvane"},
        {1, "NoSuchName", ""},
        {1, "", ""},
        // 0407/04B0: queried under "040704B0".
        {2, "FileVersion", "2.0.0.0"},
        {2, "FileDescription", "Messuhr"},
        {2, "ProductVersion", ""},
        // Only the first of two translations counts.
        {3, "FileVersion", "1.0"},
        {3, "Comments", ""},
        // No translation table: nothing is found.
        {4, "FileVersion", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.block << " " << c.ident);
        const std::vector<uint8_t> block = VersionBlock(c.block);
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(GetVersionInfo(block, c.ident), c.expected);
    }
    EXPECT_TRUE(VersionBlock(99).empty());
    EXPECT_EQ(GetVersionInfo({}, "FileVersion"), "");
}

TEST(GetVersionInfo, TheProgramsResourcesReadItsOwnBlock) {
    WinResources resources;
    EXPECT_EQ(resources.GetVersionInfo("ProductVersion"), "2.0.0.0");
    EXPECT_EQ(resources.GetVersionInfo("FileDescription"),
              "Dialvane desktop gauge of processor and memory load");
}

}  // namespace
}  // namespace dialvane
