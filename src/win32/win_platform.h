#pragma once
// The platform contract carried out with raw Win32: a hidden owner window,
// the layered gauge windows, timers on the main window's message queue, wide
// file functions and GDI figures.

#include <windows.h>

#include <map>
#include <memory>

#include "platform/platform.h"
#include "win32/layered_window.h"
#include "win32/owner_window.h"
#include "win32/process_list_window.h"
#include "win32/win_system_info.h"

namespace dialvane::win32 {

class WinPlatform : public Platform {
  public:
    explicit WinPlatform(HINSTANCE instance);
    ~WinPlatform() override;

    // Where timer ticks go; nullptr drops them.
    void SetEvents(Events* events) { events_ = events; }
    // Shows the main window without activating it and runs the message loop
    // until the quit message; returns its exit code.
    int Run();

    HWND OwnerHandle() const { return owner_.Handle(); }
    HWND WindowHandle(WindowId window) { return Window(window).Handle(); }

    // --- Platform
    std::string ExecutableFileName() override;
    void Terminate() override;
    void ShowMessage(const std::string& caption, const std::string& text) override;
    void ProcessMessages() override;

    std::optional<std::string> LocalAppDataPath() override;
    char PathDelimiter() override { return '\\'; }
    bool DirectoryExists(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    std::optional<std::string> ReadFile(const std::string& path) override;
    void SaveFile(const std::string& path, const std::string& contents) override;

    std::vector<uint8_t> FaceBitmap(FaceFormat format) override;
    void DrawFigure(TPixmap& cell, const std::string& text, int pointSize) override;

    int FullScreenWidth() override;

    TPoint WindowPos(WindowId window) override;
    void MoveWindow(WindowId window, int left, int top) override;
    void ResizeWindow(WindowId window, int width, int height) override;
    void SetWindowAlpha(WindowId window, uint8_t alpha) override;
    void SetWindowTopmost(WindowId window, bool topmost) override;
    void SetWindowPicture(WindowId window, const TPixmap& picture) override;
    void SetDialVisible(bool visible) override;
    void SetDialCursor(CursorShape cursor) override;

    void StartTimer(TimerId timer, unsigned intervalMs) override;
    void StopTimer(TimerId timer) override;

    uint32_t GetTickCount() override { return system_.GetTickCount(); }
    uint32_t GetProcesses(TProcesses& processes) override {
        return system_.GetProcesses(processes);
    }
    uint32_t GetNumberProcessors() override { return system_.GetNumberProcessors(); }
    int64_t GetMemoryLoad() override { return system_.GetMemoryLoad(); }
    std::string DecimalSeparator() override { return system_.DecimalSeparator(); }

    void CreateProcessListWindow() override { processList_.CreateProcessListWindow(); }
    void SetProcessRows(const std::vector<ProcessRow>& rows) override {
        processList_.SetProcessRows(rows);
    }

  private:
    // The window of an id; windows other than the main one are made, hidden,
    // the first time the core names them.
    LayeredWindow& Window(WindowId window);
    void OnTimerMessage(UINT_PTR timer);

    HINSTANCE instance_;
    OwnerWindow owner_;
    std::map<WindowId, std::unique_ptr<LayeredWindow>> windows_;
    WinSystemInfo system_;
    WinProcessListView processList_;
    Events* events_ = nullptr;
};

}  // namespace dialvane::win32
