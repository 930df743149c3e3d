#pragma once
// The Linux platform: Qt 6 Widgets on X11 for windows, timers and pictures,
// LinuxSystemInfo for the system's figures.

#include <map>
#include <memory>

#include "linux/linux_system_info.h"
#include "platform/platform.h"
#include "qt_figure_font.h"
#include "qt_process_list_view.h"

class QTimer;

namespace dialvane {

class GaugeWindow;

class QtPlatform : public Platform {
  public:
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // Timer ticks go here; none is delivered before it is set.
    void SetEvents(Events* events) { events_ = events; }
    // True once Terminate was called, also before the event loop ran.
    bool Terminated() const { return terminated_; }
    // The window of an id, made hidden on first use (needs a QApplication).
    GaugeWindow& Window(WindowId window);
    QtProcessListView& ProcessList() { return processList_; }

    // --- Application
    std::string ExecutableFileName() override;
    void Terminate() override;
    void ShowMessage(const std::string& caption, const std::string& text) override;
    void ProcessMessages() override;

    // --- Folders and files
    std::optional<std::string> LocalAppDataPath() override;
    char PathDelimiter() override { return '/'; }
    bool DirectoryExists(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    std::optional<std::string> ReadFile(const std::string& path) override;
    void SaveFile(const std::string& path, const std::string& contents) override;

    // --- Pictures
    std::vector<uint8_t> FaceBitmap(FaceFormat format) override;
    void DrawFigure(TPixmap& cell, const std::string& text, int pointSize) override;

    // --- Screen
    int FullScreenWidth() override;

    // --- Windows
    TPoint WindowPos(WindowId window) override;
    void MoveWindow(WindowId window, int left, int top) override;
    void ResizeWindow(WindowId window, int width, int height) override;
    void SetWindowAlpha(WindowId window, uint8_t alpha) override;
    void SetWindowTopmost(WindowId window, bool topmost) override;
    void SetWindowPicture(WindowId window, const TPixmap& picture) override;
    void SetDialVisible(bool visible) override;
    void SetDialCursor(CursorShape cursor) override;

    // --- Timers
    void StartTimer(TimerId timer, unsigned intervalMs) override;
    void StopTimer(TimerId timer) override;

    // --- SystemInfo
    uint32_t GetTickCount() override { return system_.GetTickCount(); }
    uint32_t GetProcesses(TProcesses& processes) override {
        return system_.GetProcesses(processes);
    }
    uint32_t GetNumberProcessors() override { return system_.GetNumberProcessors(); }
    int64_t GetMemoryLoad() override { return system_.GetMemoryLoad(); }
    std::string DecimalSeparator() override { return system_.DecimalSeparator(); }

    // --- ProcessListView
    void CreateProcessListWindow() override { processList_.CreateProcessListWindow(); }
    void SetProcessRows(const std::vector<ProcessRow>& rows) override {
        processList_.SetProcessRows(rows);
    }

  private:
    QTimer& Timer(TimerId timer);

    LinuxSystemInfo system_;
    QtFigureFont font_;
    QtProcessListView processList_;
    std::map<WindowId, std::unique_ptr<GaugeWindow>> windows_;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
    Events* events_ = nullptr;
    bool terminated_ = false;
};

// The compiled-in dial face of a format, a 24-bit BMP file.
std::vector<uint8_t> CompiledFace(FaceFormat format);

}  // namespace dialvane
