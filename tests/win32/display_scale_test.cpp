// The display scale on Windows: the dpi arithmetic, the scale each monitor
// has at the dpi the display is set to, and what a change of it does to the
// gauge's windows and the process list window.

#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "display_dpi.h"
#include "pump.h"
#include "win32/dpi_scale.h"
#include "win32/module_file.h"
#include "win32/utf8.h"
#include "win32/win_platform.h"

namespace dialvane {
namespace {

using testing::DisplayDpi;
using testing::RecordingEvents;

TEST(DpiScale, ScaleOfEachDpi) {
    const struct {
        unsigned dpi;
        double scale;
    } cases[] = {
        {96, 1.0},  {120, 1.25}, {144, 1.5}, {168, 1.75}, {192, 2.0},
        {240, 2.5}, {288, 3.0},  {72, 0.75}, {0, 1.0},  // a failed query
    };
    for (const auto& c : cases) EXPECT_EQ(ScaleOfDpi(c.dpi), c.scale) << c.dpi;
}

TEST(DpiScale, PixelsAtDpiRoundLikeMulDiv) {
    const struct {
        int pixels;
        unsigned dpi;
        int expected;
    } cases[] = {
        {369, 96, 369}, {3, 144, 5},   {-3, 144, -5},  {59, 144, 89}, {463, 144, 695},
        {1, 120, 1},    {11, 120, 14}, {59, 192, 118}, {0, 192, 0},   {148, 168, 259},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelsAtDpi(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
    for (const unsigned dpi : {96u, 120u, 144u, 168u, 192u, 240u, 288u}) {
        for (int pixels = -500; pixels <= 500; ++pixels)
            ASSERT_EQ(PixelsAtDpi(pixels, dpi), MulDiv(pixels, int(dpi), 96))
                << pixels << " at " << dpi;
    }
}

// What a program started from the tests' folder writes to its output.
std::string OutputOf(const std::wstring& exe) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return "<no pipe>";
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION info{};
    const std::wstring path =
        (std::filesystem::path(Widen(ModuleFilePath())).parent_path() / exe).wstring();
    std::wstring command = L"\"" + path + L"\"";
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &info);
    CloseHandle(write);
    std::string output = started ? "" : "<not started>";
    char buffer[512];
    DWORD got = 0;
    while (started && ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(read);
    if (started) {
        WaitForSingleObject(info.hProcess, 30000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    return output;
}

// The probe's line that starts with `word`, as numbers.
std::vector<double> Figures(const std::string& output, const std::string& word) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string first;
        if (!(in >> first) || first != word) continue;
        std::vector<double> figures;
        for (double f = 0; in >> f;) figures.push_back(f);
        return figures;
    }
    return {};
}

// A program sees the display's own dpi: the monitors' scale, and the process
// list window laid out at it (client size, 8-point font, margin and column
// widths of 96 dpi).
TEST(DisplayScale, ProgramsSeeTheDisplaysDpi) {
    const struct {
        DWORD dpi;
        double scale;
        std::vector<double> list;  // client width and height, font height, margin, columns
    } cases[] = {
        {96, 1.0, {369, 463, -11, 3, 148, 59, 59}},
        {144, 1.5, {554, 695, -16, 5, 222, 89, 89}},
        {192, 2.0, {738, 926, -21, 6, 296, 118, 118}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        std::string output;
        {
            DisplayDpi dpi(c.dpi);
            ASSERT_TRUE(dpi.Set());
            output = OutputOf(L"scale_probe.exe");
        }
        SCOPED_TRACE(output);
        // The primary monitor's, and the nearest one's to a place off every screen.
        EXPECT_EQ(Figures(output, "scale"), (std::vector<double>{c.scale, c.scale}));
        EXPECT_EQ(Figures(output, "list"), c.list);
    }
}

// Wine 8 gives a program the display's dpi unscaled whether it declares an
// awareness or not, so the declaration is read back through the system's own
// reader of manifests: in the namespace each Windows version looks in.
TEST(DisplayScale, TheProgramsManifestDeclaresPerMonitorAwareness) {
    const std::wstring exe =
        (std::filesystem::path(Widen(ModuleFilePath())).parent_path() / L"Dialvane.exe").wstring();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = exe.c_str();
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    const HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest in " << Narrow(exe);
    const auto setting = [context](const wchar_t* space, const wchar_t* name) {
        wchar_t value[128] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, context, space, name, value, std::size(value), &written))
            return std::wstring(L"<none>");
        return std::wstring(value);
    };
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
              L"true/pm");
    ReleaseActCtx(context);
}

// The screen's scale is that of the dpi of a window on it.
TEST(DisplayScale, TheScaleOfTheScreenIsThatOfAWindowsDpi) {
    WinPlatform platform(GetModuleHandleW(nullptr));
    EXPECT_EQ(platform.Parts().screen.ScaleOf({100, 100, 250, 217}),
              ScaleOfDpi(GetDpiForWindow(platform.MainHandle())));
}

RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

// The core re-places the gauge at a new scale itself: the main window
// reports the change and, like the shadow windows, keeps its place and size
// instead of taking the suggested rectangle. Wine gives every monitor the
// one dpi that a process reads when it starts, so it has no occasion to send
// the message: it is sent here as Windows would.
TEST(DisplayScale, AChangeOnTheMainWindowReachesTheCoreAndNoWindowTakesTheSuggestion) {
    WinPlatform platform(GetModuleHandleW(nullptr));
    RecordingEvents events;
    platform.SetEvents(&events);
    WinGaugeWindows& windows = platform.Windows();
    windows.CreateShadowWindow(ShadowWindow(0), "SF0");
    windows.ResizeWindow(MainWindow, 150, 117);
    windows.MoveWindow(MainWindow, 300, 200);
    windows.ResizeWindow(ShadowWindow(0), 160, 127);
    windows.MoveWindow(ShadowWindow(0), 295, 195);
    HWND main = platform.MainHandle();
    HWND shadow = windows.Find(ShadowWindow(0))->Handle();
    const RECT mainBefore = WindowRect(main);
    const RECT shadowBefore = WindowRect(shadow);

    RECT suggested{200, 100, 500, 334};
    EXPECT_EQ(SendMessageW(shadow, WM_DPICHANGED, MAKEWPARAM(192, 192),
                           reinterpret_cast<LPARAM>(&suggested)),
              0);
    EXPECT_TRUE(events.seen.empty()) << "a shadow window reported the change";
    EXPECT_TRUE(WindowRect(shadow) == shadowBefore);

    EXPECT_EQ(SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(192, 192),
                           reinterpret_cast<LPARAM>(&suggested)),
              0);
    EXPECT_EQ(events.seen, std::vector<std::string>{"scale"});
    EXPECT_TRUE(WindowRect(main) == mainBefore);
}

// The process list window follows its own dpi: it takes the suggested
// rectangle, and its font, margin and columns go to the new dpi and back.
TEST(DisplayScale, TheProcessListWindowFollowsAChangeOfItsDpi) {
    WinProcessListView view(GetModuleHandleW(nullptr));
    view.CreateProcessListWindow();
    ASSERT_NE(view.ListView(), nullptr);
    const UINT own = GetDpiForWindow(view.Window());
    ASSERT_NE(own, 144u) << "the prefix's dpi is not its default";

    const auto expectLayout = [&](int font, int margin, std::vector<int> columns) {
        LOGFONTW logFont{};
        ASSERT_TRUE(
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(view.ListView(), WM_GETFONT, 0, 0)),
                       sizeof logFont, &logFont));
        EXPECT_EQ(logFont.lfHeight, font);
        RECT client{};
        GetClientRect(view.Window(), &client);
        RECT list = WindowRect(view.ListView());
        MapWindowPoints(nullptr, view.Window(), reinterpret_cast<POINT*>(&list), 2);
        EXPECT_EQ(list.left, margin);
        EXPECT_EQ(list.top, margin);
        EXPECT_EQ(list.right, client.right - margin);
        EXPECT_EQ(list.bottom, client.bottom - margin);
        std::vector<int> widths;
        for (int i = 0; i < 3; ++i)
            widths.push_back(int(SendMessageW(view.ListView(), LVM_GETCOLUMNWIDTH, i, 0)));
        EXPECT_EQ(widths, columns);
    };

    RECT larger{100, 50, 660, 780};
    EXPECT_EQ(SendMessageW(view.Window(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                           reinterpret_cast<LPARAM>(&larger)),
              0);
    EXPECT_TRUE(WindowRect(view.Window()) == larger);
    expectLayout(-16, 5, {222, 89, 89});

    RECT back{120, 60, 500, 560};
    SendMessageW(view.Window(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    EXPECT_TRUE(WindowRect(view.Window()) == back);
    expectLayout(-11, 3, {148, 59, 59});
}

}  // namespace
}  // namespace dialvane
