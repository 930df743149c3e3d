// Starts the real Dialvane.exe and looks at what it puts on the screen and
// into its data folder.

#include "program.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace dialvane {
namespace {

using namespace testing;

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }
};

// Left of a window at the default location: the face's width and 20 pixels
// in from the full-screen width, then snapped flush to the work area's right
// edge when it comes within 10 pixels of it.
LONG DefaultLeft(int faceWidth, int windowWidth) {
    const LONG left = GetSystemMetrics(SM_CXFULLSCREEN) - faceWidth - 20;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG gap = work.right - (left + windowWidth);
    return gap > -10 && gap < 10 ? work.right - windowWidth : left;
}

TEST_F(ProgramTest, FirstStartShowsSmallOpaqueGaugeAtDefaultLocationAndWritesSettings) {
    Program program;
    ASSERT_TRUE(program.Started());
    HWND gauge = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }))
        << "no gauge window appeared";

    RECT r{};
    GetWindowRect(gauge, &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 117);
    EXPECT_EQ(r.left, DefaultLeft(138, 150));
    EXPECT_EQ(r.top, 20);

    const Layered layered = LayeredOf(gauge);
    EXPECT_EQ(layered.key, RGB(0, 0, 0));
    EXPECT_EQ(layered.alpha, 255);
    EXPECT_EQ(layered.flags, DWORD(LWA_COLORKEY | LWA_ALPHA));

    // Off the task bar: a hidden owner and no app-window style.
    HWND owner = GetWindow(gauge, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_FALSE(GetWindowLongPtrW(gauge, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(gauge, GWL_STYLE) & WS_CAPTION);

    ASSERT_TRUE(WaitFor([] { return fs::exists(SettingsPath()); }));
    EXPECT_EQ(ReadBinary(SettingsPath()), "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n");
}

TEST_F(ProgramTest, StoredLargeFormatAndTransparencyAreApplied) {
    ASSERT_TRUE(fs::create_directory(DataFolder()));
    const std::string stored = "1\r\n2\r\n0\r\n0\r\n0\r\nTRUE\r\n";
    WriteBinary(SettingsPath(), stored);

    Program program;
    ASSERT_TRUE(program.Started());
    HWND gauge = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }));

    RECT r{};
    GetWindowRect(gauge, &r);
    EXPECT_EQ(r.right - r.left, 205);
    EXPECT_EQ(r.bottom - r.top, 160);
    // The default location takes the large face's width; no offset applies.
    EXPECT_EQ(r.left, DefaultLeft(193, 205));
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(LayeredOf(gauge).alpha, 153);
    // Reading does not rewrite the file.
    EXPECT_EQ(ReadBinary(SettingsPath()), stored);
}

TEST_F(ProgramTest, ASettingsFileBeyondTheReadLimitStartsFromTheDefaultsAndIsLeftAsItIs) {
    // Large, 60 % see-through, and a line 3 (always on top) that fills the
    // file up to `size` bytes.
    auto stored = [](std::size_t size) {
        const std::string head = "1\r\n2\r\n";
        const std::string tail = "\r\n0\r\n0\r\nTRUE\r\n";
        return head + std::string(size - head.size() - tail.size(), 'x') + tail;
    };
    constexpr std::size_t limit = 64 * 1024;
    struct Case {
        std::size_t size;
        bool read;
    };
    for (const Case& c : {Case{limit, true}, Case{limit + 1, false}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        RemoveDataFolder();
        ASSERT_TRUE(fs::create_directory(DataFolder()));
        const std::string contents = stored(c.size);
        WriteBinary(SettingsPath(), contents);

        Program program;
        ASSERT_TRUE(program.Started());
        HWND gauge = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }));
        RECT r{};
        GetWindowRect(gauge, &r);
        EXPECT_EQ(r.right - r.left, c.read ? 205 : 150);
        EXPECT_EQ(LayeredOf(gauge).alpha, c.read ? 153 : 255);
        EXPECT_EQ(Topmost(gauge), c.read);
        // Neither reading nor starting from the defaults rewrites it.
        EXPECT_EQ(ReadBinary(SettingsPath()), contents);
    }
}

TEST_F(ProgramTest, DataFolderThatCannotBeMadeEndsTheProgramWithItsMessage) {
    // A file where the data folder should be: the folder can be neither
    // found nor created.
    WriteBinary(DataFolder(), "in the way");

    Program program;
    ASSERT_TRUE(program.Started());
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = program.MessageBoxWindow(L"Dialvane")) != nullptr; }))
        << "no message box titled Dialvane";
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_EQ(std::wstring(text),
              L" Application closes because a datafolder could not be created.");
    EXPECT_EQ(program.Gauge(), nullptr) << "the gauge showed before the message";

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.Ended(15000)) << "the program did not end after the message";
    EXPECT_NE(program.ExitCode(), 0u);
    EXPECT_TRUE(fs::is_regular_file(DataFolder()));
}

}  // namespace
}  // namespace dialvane
