#pragma once
// A scripted platform for the core's tests: it keeps every window, timer and
// file in memory and records the calls that matter.

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace dialvane::testing {

struct FakeWindow {
    TPoint Pos;
    int Width = 0;
    int Height = 0;
    int Alpha = 255;
    bool Topmost = false;
    bool Visible = false;
    TPixmap Picture;
    int PictureCount = 0;  // SetWindowPicture calls
};

struct FakeTimer {
    bool Enabled = false;
    unsigned Interval = 0;
    int Starts = 0;
};

class FakePlatform : public Platform {
  public:
    FakePlatform();

    // --- scripted state
    std::string ExeName = "Dialvane.exe";
    std::optional<std::string> AppData = "C:\\Users\\u\\AppData\\Local";
    char Delimiter = '\\';
    std::set<std::string> Dirs;         // existing folders
    std::set<std::string> Uncreatable;  // folders whose creation fails
    std::map<std::string, std::string> Files;
    std::set<std::string> ReadOnly;    // files that refuse writes
    std::set<std::string> Unreadable;  // files that exist but cannot be read
    int ScreenWidth = 1920;
    std::vector<uint8_t> Faces[2];  // empty: read resources/face-*.bmp
    uint32_t Ticks = 0;
    std::deque<TProcesses> Snapshots;  // GetProcesses takes the front; empty deque fails
    uint32_t Processors = 4;
    int64_t MemoryLoad = 0;
    std::string Separator = ".";

    // --- recorded effects
    bool Terminated = false;
    std::vector<std::pair<std::string, std::string>> Messages;  // caption, text
    int ProcessMessagesCalls = 0;
    std::vector<std::string> Writes;  // paths, in order of successful SaveFile
    std::map<WindowId, FakeWindow> Windows;
    std::map<TimerId, FakeTimer> Timers;
    bool DialVisible = true;
    CursorShape DialCursor = CursorShape::HandPoint;
    bool ProcessListCreated = false;
    std::vector<ProcessRow> Rows;
    int RowUpdates = 0;
    std::vector<std::string> FigureTexts;  // texts passed to DrawFigure

    // Hook run inside ProcessMessages (to script nested ticks).
    std::function<void()> OnProcessMessages;

    // --- Platform
    std::string ExecutableFileName() override { return ExeName; }
    void Terminate() override { Terminated = true; }
    void ShowMessage(const std::string& caption, const std::string& text) override;
    void ProcessMessages() override;
    std::optional<std::string> LocalAppDataPath() override { return AppData; }
    char PathDelimiter() override { return Delimiter; }
    bool DirectoryExists(const std::string& path) override { return Dirs.count(path) != 0; }
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override { return Files.count(path) != 0; }
    std::optional<std::string> ReadFile(const std::string& path) override;
    void SaveFile(const std::string& path, const std::string& contents) override;
    std::vector<uint8_t> FaceBitmap(FaceFormat format) override;
    // Writes each non-blank character as a white 4 x 6 block at column 6 * i,
    // with a grey (128) pixel right of it: enough to check placement and OR.
    void DrawFigure(TPixmap& cell, const std::string& text, int pointSize) override;
    int FullScreenWidth() override { return ScreenWidth; }
    TPoint WindowPos(WindowId window) override { return Windows[window].Pos; }
    void MoveWindow(WindowId window, int left, int top) override;
    void ResizeWindow(WindowId window, int width, int height) override;
    void SetWindowAlpha(WindowId window, uint8_t alpha) override { Windows[window].Alpha = alpha; }
    void SetWindowTopmost(WindowId window, bool topmost) override {
        Windows[window].Topmost = topmost;
    }
    void SetWindowPicture(WindowId window, const TPixmap& picture) override;
    void SetDialVisible(bool visible) override { DialVisible = visible; }
    void SetDialCursor(CursorShape cursor) override { DialCursor = cursor; }
    void StartTimer(TimerId timer, unsigned intervalMs) override;
    void StopTimer(TimerId timer) override { Timers[timer].Enabled = false; }
    uint32_t GetTickCount() override { return Ticks; }
    uint32_t GetProcesses(TProcesses& processes) override;
    uint32_t GetNumberProcessors() override { return Processors; }
    int64_t GetMemoryLoad() override { return MemoryLoad; }
    std::string DecimalSeparator() override { return Separator; }
    void CreateProcessListWindow() override { ProcessListCreated = true; }
    void SetProcessRows(const std::vector<ProcessRow>& rows) override;
};

}  // namespace dialvane::testing
