#pragma once
// What the core asks of an operating system. The core decides, the platform
// carries out: every rule lives in the core, every call here is one plain
// operation of the system. Paths and texts are UTF-8.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauge/figure_font.h"
#include "gauge/pixmap.h"
#include "gauge/point.h"
#include "processes/process.h"
#include "processes/process_row.h"

namespace dialvane {

// Raised by file operations; the guard shows it in a message box.
class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Windows the core drives. The main window exists before the core starts;
// further ids (the shadow windows) are created through the core later.
using WindowId = int;
inline constexpr WindowId MainWindow = 0;

enum class TimerId {
    Sampling,  // main window's Timer1
    Refresh,   // process list window's Timer1
};

enum class CursorShape { HandPoint, Drag };

enum class FaceFormat { Small = 0, Large = 1 };

// What the platform calls back into: events of its windows and timers. Every
// handler catches what the core throws, shows it and returns normally.
class Events {
  public:
    virtual ~Events() = default;
    virtual void OnTimer(TimerId timer) = 0;
};

// The system figures behind the gauge; also used by the command-line tools.
class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    // Milliseconds since the system started, 32 bits, wrapping.
    virtual uint32_t GetTickCount() = 0;
    // One entry per process, in the system's order; 0 and empty when it failed.
    virtual uint32_t GetProcesses(TProcesses& processes) = 0;
    virtual uint32_t GetNumberProcessors() = 0;
    // Percentage of physical memory in use.
    virtual int64_t GetMemoryLoad() = 0;
    // The user's decimal separator.
    virtual std::string DecimalSeparator() = 0;
};

// Where the process list's rows are shown.
class ProcessListView {
  public:
    virtual ~ProcessListView() = default;
    // Creates the hidden process list window ("Process CPU usage").
    virtual void CreateProcessListWindow() = 0;
    // Shows the rows of the process list, row i = rows[i].
    virtual void SetProcessRows(const std::vector<ProcessRow>& rows) = 0;
};

class Platform : public FigureFont, public SystemInfo, public ProcessListView {
  public:
    virtual ~Platform() = default;

    // --- Application
    // The executable's file name without its folder ("Dialvane.exe", "dialvane").
    virtual std::string ExecutableFileName() = 0;
    // Asks the event loop to end (posts the quit message).
    virtual void Terminate() = 0;
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
    // Runs the window messages that are waiting, then returns.
    virtual void ProcessMessages() = 0;

    // --- Folders and files
    // nullopt when the system cannot tell.
    virtual std::optional<std::string> LocalAppDataPath() = 0;
    virtual char PathDelimiter() = 0;
    // A link to a folder counts as existing.
    virtual bool DirectoryExists(const std::string& path) = 0;
    // Creates the last level only; false when that fails.
    virtual bool CreateFolder(const std::string& path) = 0;
    // A link to a file counts as existing.
    virtual bool FileExists(const std::string& path) = 0;
    // nullopt when the file cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
    // Replaces the whole file so that it is either the old or the new one,
    // never a mix. Throws IoError when the file is read-only or the write fails.
    virtual void SaveFile(const std::string& path, const std::string& contents) = 0;

    // --- Pictures
    // The dial face of a format as the program carries it: a 24-bit BMP file.
    virtual std::vector<uint8_t> FaceBitmap(FaceFormat format) = 0;
    // DrawFigure comes from FigureFont.

    // --- Screen
    // Windows: GetSystemMetrics(SM_CXFULLSCREEN); Linux: primary screen's available width.
    virtual int FullScreenWidth() = 0;

    // --- Windows
    virtual TPoint WindowPos(WindowId window) = 0;
    virtual void MoveWindow(WindowId window, int left, int top) = 0;
    virtual void ResizeWindow(WindowId window, int width, int height) = 0;
    virtual void SetWindowAlpha(WindowId window, uint8_t alpha) = 0;
    virtual void SetWindowTopmost(WindowId window, bool topmost) = 0;
    // The picture the window shows at its top-left corner; pure black is see-through.
    virtual void SetWindowPicture(WindowId window, const TPixmap& picture) = 0;
    // The dial image of the main window: hidden while a format is applied.
    virtual void SetDialVisible(bool visible) = 0;
    virtual void SetDialCursor(CursorShape cursor) = 0;

    // --- Timers: starting an enabled timer restarts it with the new interval.
    virtual void StartTimer(TimerId timer, unsigned intervalMs) = 0;
    virtual void StopTimer(TimerId timer) = 0;
};

}  // namespace dialvane
