// A screen reader in another process meets the real Dialvane.exe: it finds
// both dials with their names, roles, figures and places through MSAA, and
// hears their figures change, no more than once a second per dial.

#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <string>

#include "program.h"
#include "win32/com_ref.h"
#include "win32/file_handle.h"

namespace dialvane {
namespace {

using namespace testing;

// The reader program of the tests' folder.
fs::path ReaderClient() {
    return Program::TestsFolder() / L"reader_client.exe";
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// The number of dials readers find in the gauge, asked from this process.
LONG DialsFound(HWND gauge) {
    ComRef<IAccessible> object;
    if (AccessibleObjectFromWindow(gauge, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                   object.OutVoid()) != S_OK)
        return -1;
    LONG count = -1;
    return object->get_accChildCount(&count) == S_OK ? count : -1;
}

class ReaderProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }
};

TEST_F(ReaderProgramTest, AReaderFindsBothDialsAndHearsTheirFiguresChange) {
    ComApartment apartment;
    ASSERT_TRUE(apartment.Entered());
    Program program;
    ASSERT_TRUE(program.Started());
    HWND gauge = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }));
    // The reader expects the small format at scale 1.
    const RECT r = RectOf(gauge);
    ASSERT_EQ(r.right - r.left, 150);
    ASSERT_EQ(r.bottom - r.top, 117);
    // The dials come with the first sampling tick.
    ASSERT_TRUE(WaitFor([&] { return DialsFound(gauge) == 2; }, 15000));

    // The processor load moves while the reader listens.
    ChildProcess busy(ReaderClient(), L"busy 30");
    ASSERT_TRUE(busy.Started());

    const fs::path log = Program::TestsFolder() / L"reader_client.log";
    std::optional<DWORD> code;
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        FileHandle output(CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(output.Valid());
        ChildProcess reader(ReaderClient(), std::to_wstring(ProcessOf(gauge)) + L" 10",
                            output.Get());
        ASSERT_TRUE(reader.Started());
        if (reader.Ended(60000)) code = reader.ExitCode();
    }
    const std::string said = ReadBinary(log);
    std::error_code ignored;
    fs::remove(log, ignored);
    ASSERT_TRUE(code) << "the reader did not end\n" << said;
    EXPECT_EQ(*code, 0u) << said;
    EXPECT_NE(said.find("0 faults"), std::string::npos) << said;
    // The gauge goes on after the reader left.
    EXPECT_NE(program.Gauge(), nullptr);
}

}  // namespace
}  // namespace dialvane
