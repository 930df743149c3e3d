#pragma once
// One run of the real Dialvane.exe from the tests' folder, its data folder,
// and the mouse and keyboard of the desktop it runs on.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win32/module_file.h"
#include "win32/utf8.h"
#include "win32/win_files.h"

namespace dialvane::testing {

namespace fs = std::filesystem;

inline fs::path DataFolder() {
    const auto appData = WinFiles().AppDataFolder();
    return fs::path(Widen(appData.value_or(""))) / L"Dialvane";
}

inline fs::path SettingsPath() {
    return DataFolder() / L"Dialvane.ini";
}

inline void RemoveDataFolder() {
    std::error_code ignored;
    if (fs::exists(DataFolder(), ignored)) {
        for (auto& e : fs::recursive_directory_iterator(DataFolder(), ignored)) {
            SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
    SetFileAttributesW(DataFolder().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(DataFolder(), ignored);
}

inline std::string ReadBinary(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBinary(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

template <class Done>
bool WaitFor(Done done, DWORD timeoutMs = 30000) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

// A program started by a test, ended at the end of the test whatever
// happened. `output`, when given, is inherited as its standard output and error.
class ChildProcess {
  public:
    ChildProcess(const fs::path& exe, const std::wstring& arguments, HANDLE output = nullptr) {
        std::wstring command = L"\"" + exe.wstring() + L"\"";
        if (!arguments.empty()) command += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (output) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = output;
            startup.hStdError = output;
        }
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, output != nullptr, 0,
                                  nullptr, exe.parent_path().c_str(), &startup, &info_);
    }
    ~ChildProcess() {
        if (!started_) return;
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 0);
            WaitForSingleObject(info_.hProcess, 10000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return started_; }
    bool Ended(DWORD timeoutMs) const {
        return WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
    }
    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE MainThread() const { return info_.hThread; }

  private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

// One run of Dialvane.exe, ended at the end of the test whatever happened.
class Program {
  public:
    Program() : Program(TestsFolder() / L"Dialvane.exe") {}
    // Another copy of the program, started from its own folder.
    explicit Program(const fs::path& exe) : process_(exe, L"") {}
    // The folder of the tests and of the Dialvane.exe they start.
    static fs::path TestsFolder() { return fs::path(Widen(ModuleFilePath())).parent_path(); }

    bool Started() const { return process_.Started(); }
    bool Ended(DWORD timeoutMs) const { return process_.Ended(timeoutMs); }
    DWORD ExitCode() const { return process_.ExitCode(); }

    // The gauge: the process's main window, once it shows.
    HWND Gauge() const {
        HWND main = Main();
        return main && IsWindowVisible(main) ? main : nullptr;
    }

    // The process's top-level window with this class and caption, shown or not.
    HWND Window(const wchar_t* className, const wchar_t* caption) const {
        for (HWND h = FindWindowExW(nullptr, nullptr, className, caption); h;
             h = FindWindowExW(nullptr, h, className, caption)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == process_.Id()) return h;
        }
        return nullptr;
    }
    HWND Main() const { return Window(L"DialvaneLayeredWindow", L"Form1"); }
    // Every top-level window of the process, shown or not.
    std::vector<HWND> Windows() const {
        Search search{process_.Id(), {}};
        EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    HWND Shadow(int i) const {
        return Window(L"DialvaneLayeredWindow", (L"SF" + std::to_wstring(i)).c_str());
    }
    // The process's menu windows on the screen, the first opened first.
    std::vector<HWND> OpenMenus() const {
        std::vector<HWND> menus;
        for (HWND h = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); h;
             h = FindWindowExW(nullptr, h, L"#32768", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == process_.Id() && IsWindowVisible(h)) menus.insert(menus.begin(), h);
        }
        return menus;
    }

    // The process's message box with this caption, also where another
    // process shows one of the same caption.
    HWND MessageBoxWindow(const wchar_t* caption) const { return Window(L"#32770", caption); }
    // The text of a message box.
    static std::wstring MessageText(HWND box) {
        wchar_t text[1024] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 1024);
        return text;
    }

    // Stops the program's first thread, which runs its windows, as a hung
    // program would; Thaw lets it go on.
    void Freeze() const { SuspendThread(process_.MainThread()); }
    void Thaw() const { ResumeThread(process_.MainThread()); }

  private:
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    };
    static BOOL CALLBACK Collect(HWND h, LPARAM l) {
        auto* search = reinterpret_cast<Search*>(l);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == search->process) search->found.push_back(h);
        return TRUE;
    }

    ChildProcess process_;
};

struct Layered {
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
};

inline Layered LayeredOf(HWND h) {
    Layered l;
    GetLayeredWindowAttributes(h, &l.key, &l.alpha, &l.flags);
    return l;
}

inline RECT RectOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

inline bool Topmost(HWND h) {
    return GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST;
}

// The settings file's lines, without their line ends.
inline std::vector<std::string> SettingsLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadBinary(SettingsPath()));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline void MouseButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

// Moves the real mouse to a screen point, as a hardware move would; the
// pointer is also set there, so that every process reads the same place.
inline void MoveMouse(POINT p) {
    SetCursorPos(p.x, p.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG(p.x * 65535LL / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = LONG(p.y * 65535LL / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

// A left click with the real mouse at a screen point.
inline void ClickAt(POINT p) {
    SetCursorPos(p.x, p.y);
    Sleep(50);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Sleep(50);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

// What the screen shows in `r`, row by row, as 0x00RRGGBB: every window
// that stands there, as the user sees it.
inline std::vector<uint32_t> ScreenPixels(const RECT& r) {
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    std::vector<uint32_t> pixels(std::size_t(width) * std::size_t(height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = p[i] & 0xFFFFFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The middle of entry `index` of a menu window showing `count` entries of
// one height.
inline POINT MenuEntry(HWND menu, int index, int count) {
    RECT client{};
    GetClientRect(menu, &client);
    POINT p{client.right / 3, (2 * index + 1) * client.bottom / (2 * count)};
    ClientToScreen(menu, &p);
    return p;
}

}  // namespace dialvane::testing
