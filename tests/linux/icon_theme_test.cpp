// The icon folders of the XDG data folders and the icon an autostart entry
// names.

#include "linux/icon_theme.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "env_guard.h"

namespace dialvane {
namespace {

namespace fs = std::filesystem;
using testing::EnvGuard;
using Folders = std::vector<std::string>;

TEST(IconFoldersTest, DataHomeThenDataDirsWithTheirDefaults) {
    const std::nullopt_t unset = std::nullopt;
    const struct Case {
        std::optional<std::string> dataHome, dataDirs, home;
        Folders expected;
    } cases[] = {
        {unset,
         unset,
         "/home/u",
         {"/home/u/.local/share/icons", "/usr/local/share/icons", "/usr/share/icons"}},
        {"/d/home/", "/a:/b/", "/home/u", {"/d/home/icons", "/a/icons", "/b/icons"}},
        {"",
         "",
         "/home/u/",
         {"/home/u/.local/share/icons", "/usr/local/share/icons", "/usr/share/icons"}},
        {"rel", "rel:/a::b:/c", unset, {"/a/icons", "/c/icons"}},
        {unset, "/a", "relative", {"/a/icons"}},
        {unset, "/", unset, {"/icons"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("<unset>") + " | " + c.dataDirs.value_or("<unset>") +
                     " | " + c.home.value_or("<unset>"));
        EXPECT_EQ(IconFolders(c.dataHome, c.dataDirs, c.home), c.expected);
    }
}

TEST(AutostartIconNameTest, TheProgramsOwnOnceAnyDataFolderHoldsIt) {
    char pattern[] = "/tmp/icon-theme-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    EnvGuard dataHome("XDG_DATA_HOME"), dataDirs("XDG_DATA_DIRS");
    dataHome.Set((dir / "home").string());
    dataDirs.Set((dir / "a").string() + ":" + (dir / "b").string());
    EXPECT_EQ(AutostartIconName(), StockIconName);

    const fs::path apps = dir / "b" / "icons" / "hicolor" / "48x48" / "apps";
    fs::create_directories(apps / "dialvane.png");
    EXPECT_EQ(AutostartIconName(), StockIconName) << "a folder is no icon";
    fs::remove(apps / "dialvane.png");
    std::ofstream(apps / "dialvane.png") << "png";
    EXPECT_EQ(AutostartIconName(), ProgramIconName);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dialvane
