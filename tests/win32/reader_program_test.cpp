// A screen reader in another process meets the real Dialvane.exe: it finds
// both dials with their names, roles, figures and places through MSAA, and
// hears their figures change, no more than once a second per dial.

#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <iostream>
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

// The figure that readers get of dial `child` (1 processor, 2 memory), as
// the number before " %"; -1 when there is none.
int FigureRead(HWND gauge, LONG child) {
    ComRef<IAccessible> object;
    Bstr value;
    if (AccessibleObjectFromWindow(gauge, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                   object.OutVoid()) != S_OK ||
        object->get_accValue(ChildId(child), value.Out()) != S_OK || !value.Get())
        return -1;
    wchar_t* end = nullptr;
    const long figure = std::wcstol(value.Get(), &end, 10);
    return end != value.Get() && std::wcscmp(end, L" %") == 0 ? int(figure) : -1;
}

// The memory load as this process's system reports it.
DWORD SystemMemoryLoad() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.dwMemoryLoad : DWORD(-1);
}

class ReaderProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveDataFolder(); }
    void TearDown() override { RemoveDataFolder(); }

    // Starts the gauge, in the small format at scale 1 as the reader
    // expects it, and waits until readers find its dials: they come with
    // the first sampling tick.
    static void StartWithDials(Program& program, HWND& gauge) {
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(WaitFor([&] { return (gauge = program.Gauge()) != nullptr; }));
        const RECT r = RectOf(gauge);
        ASSERT_EQ(r.right - r.left, 150);
        ASSERT_EQ(r.bottom - r.top, 117);
        ASSERT_TRUE(WaitFor([&] { return DialsFound(gauge) == 2; }, 30000));
    }
};

TEST_F(ReaderProgramTest, AReaderFindsBothDialsAndHearsTheirFiguresChange) {
    ComApartment apartment;
    ASSERT_TRUE(apartment.Entered());
    Program program;
    HWND gauge = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithDials(program, gauge));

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

// The memory dial shows the load that the system reports, when that is a
// percentage; 32-bit wine reports one past four billion, which the gauge
// never shows: its memory dial stays at 0 there.
TEST_F(ReaderProgramTest, TheMemoryDialShowsTheSystemsLoadWhenItIsAPercentage) {
    ComApartment apartment;
    ASSERT_TRUE(apartment.Entered());
    // Unsmoothed, the figure is the reading itself: a glide rests up to two
    // away from it, which would hide a small load.
    ASSERT_TRUE(fs::create_directory(DataFolder()));
    WriteBinary(SettingsPath(), "0\r\n0\r\n0\r\n600\r\n400\r\nFALSE\r\n");
    Program program;
    HWND gauge = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithDials(program, gauge));

    const DWORD reported = SystemMemoryLoad();
    std::cout << "[          ] the system reports a memory load of " << reported << "\n";
    ASSERT_NE(reported, DWORD(-1));
    int figure = -1;
    if (reported <= 100) {
        // The load may move by one between the two readings.
        EXPECT_TRUE(WaitFor([&] {
            figure = FigureRead(gauge, 2);
            return figure >= 0 && std::abs(figure - int(SystemMemoryLoad())) <= 1;
        })) << "memory figure "
            << figure << ", the system reports " << SystemMemoryLoad();
    } else {
        for (int look = 0; look < 5; ++look) {
            Sleep(500);
            EXPECT_EQ(FigureRead(gauge, 2), 0) << "look " << look;
        }
    }
    // Whatever the memory does, the processor figure is a load.
    figure = FigureRead(gauge, 1);
    EXPECT_TRUE(figure >= 0 && figure <= 100) << figure;
}

}  // namespace
}  // namespace dialvane
