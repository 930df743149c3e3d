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
    std::string Name;  // shadow windows: "SF0" ... "SF6"
    Point Pos;
    int Width = 0;
    int Height = 0;
    int Alpha = 255;
    bool Topmost = false;
    bool Visible = false;
    PixelBuffer Picture;
    int PictureCount = 0;  // SetWindowPicture calls
};

struct FakeTimer {
    bool Enabled = false;
    unsigned Interval = 0;
    int Starts = 0;
};

struct FakeMenuItem {
    std::string Caption;
    bool Checked = false;
    bool Enabled = true;
    std::string Tip;
    std::vector<FakeMenuItem> Sub;
};

// One object plays every role; Parts() hands them to the core.
class FakePlatform : public Application,
                     public Dialogs,
                     public Files,
                     public Resources,
                     public FigureFont,
                     public Screen,
                     public GaugeWindows,
                     public Timers,
                     public PopupMenu,
                     public TrayIcon,
                     public Launcher,
                     public StartWithSystem,
                     public SystemInfo,
                     public ProcessListView,
                     public ScreenReaders {
  public:
    FakePlatform();
    Platform Parts() {
        return {*this, *this, *this, *this, *this, *this, *this, *this,
                *this, *this, *this, *this, *this, *this, *this};
    }

    // --- scripted state
    std::string ExeName = "Dialvane.exe";
    std::optional<std::string> AppData = "C:\\Users\\u\\AppData\\Local";
    char Delimiter = '\\';
    std::set<std::string> Dirs;         // existing folders
    std::set<std::string> Uncreatable;  // folders whose creation fails
    std::map<std::string, std::string> Files;
    std::set<std::string> ReadOnly;    // files that refuse writes
    std::set<std::string> Unreadable;  // files that exist but cannot be read
    // The primary monitor's work area (the default location) and the one
    // every window is in (snapping, reach).
    Rect PrimaryArea{0, 0, 1920, 1040};
    Rect WorkArea{0, 0, 1920, 1040};
    double Scale = 1.0;  // every monitor's display scale
    Point Cursor;
    std::map<std::string, std::string> VersionStrings = {{"FileDescription", "Dialvane gauge"},
                                                         {"ProductVersion", "2.0.0.0"}};
    bool TrayReachable = true;
    std::optional<Point> TrayClickPoint;  // where the tray says it was clicked
    std::map<std::string, bool> RunKey;   // title -> registered
    bool RunKeyThrows = false;
    std::optional<int32_t> Version = 100;
    // What the next runs of the sibling come to. A run that ends with 0
    // registers ("1") or unregisters ("0") in RunKey, as the real one does,
    // unless SiblingChangesNothing.
    SiblingRun SiblingOutcome{SiblingRun::Result::Ended, 0};
    bool SiblingChangesNothing = false;
    std::vector<uint8_t> Faces[2];  // empty: read resources/face-*.bmp
    uint32_t Ticks = 0;
    std::deque<ProcessSnapshot> Snapshots;  // GetProcesses takes the front; empty deque fails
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
    std::vector<std::string> FigureTexts;     // texts passed to DrawFigure
    std::vector<DialForReaders> ReaderDials;  // as the last SetDials left them
    int ReaderUpdates = 0;
    struct Announcement {
        int dial;
        int32_t figure;
        uint32_t at;  // Ticks
        friend bool operator==(const Announcement&, const Announcement&) = default;
    };
    std::vector<Announcement> Announcements;

    std::vector<MessageIcon> MessageIcons;
    std::vector<FakeMenuItem> Menu;
    std::vector<Point> Popups;        // where the menu opened
    std::optional<std::string> Tray;  // tip while the icon is there
    int TaskManagerStarts = 0;
    bool TaskManagerFound = true;                    // what ShowTaskManager answers
    std::vector<std::vector<std::string>> Siblings;  // verb, argument, title
    // Hook run while the sibling runs (events handled during the wait).
    std::function<void()> OnSibling;

    // Hook run while a message box is open (the timers tick inside it), and
    // the most boxes that were open at once.
    std::function<void()> WhileMessageOpen;
    int OpenMessages = 0;
    int MostOpenMessages = 0;

    // Hook run inside ProcessMessages (to script nested ticks).
    std::function<void()> OnProcessMessages;

    // --- Application, Dialogs
    std::string ExecutableFileName() override { return ExeName; }
    void Terminate() override { Terminated = true; }
    void ShowMessage(const std::string& caption, const std::string& text,
                     MessageIcon icon) override;
    void ProcessMessages() override;
    std::optional<std::string> AppDataFolder() override { return AppData; }
    char PathDelimiter() override { return Delimiter; }
    bool DirectoryExists(const std::string& path) override { return Dirs.count(path) != 0; }
    bool CreateFolder(const std::string& path) override;
    bool FileExists(const std::string& path) override { return Files.count(path) != 0; }
    std::optional<std::string> ReadFile(const std::string& path) override;
    void SaveFile(const std::string& path, const std::string& contents) override;
    std::vector<uint8_t> FaceBitmap(FaceFormat format) override;
    std::string GetVersionInfo(const std::string& ident) override;
    // Writes each non-blank character as a white 4 x 6 block at column 6 * i,
    // with a grey (128) pixel right of it: enough to check placement and OR.
    void DrawFigure(PixelBuffer& cell, const std::string& text, int pixelSize) override;
    Rect PrimaryWorkArea() override { return PrimaryArea; }
    Point CursorPos() override { return Cursor; }
    Rect WorkAreaOf(const Rect&) override { return WorkArea; }
    double ScaleOf(const Rect&) override { return Scale; }
    void CreateShadowWindow(WindowId window, const std::string& name) override;
    bool WindowVisible(WindowId window) override { return Windows[window].Visible; }
    void SetWindowVisible(WindowId window, bool visible) override;
    void BringToForeground(WindowId window) override;
    std::vector<WindowId> Foreground;
    // Visibility, foreground and topmost calls in order: "show main",
    // "hide SF2", "foreground main", "topmost SF0", "normal main".
    std::vector<std::string> WindowCalls;
    // "main" or the shadow window's name.
    std::string NameOf(WindowId window);
    // Every move as the platform was asked for it: one entry per call, "main
    // 400,300" for each window it moved. A step that moves several windows
    // at once is one entry.
    std::vector<std::vector<std::string>> Moves;
    Point WindowPos(WindowId window) override { return Windows[window].Pos; }
    void MoveWindow(WindowId window, int left, int top) override;
    void MoveWindows(std::span<const WindowPlace> places) override;
    void ResizeWindow(WindowId window, int width, int height) override;
    void SetWindowAlpha(WindowId window, uint8_t alpha) override { Windows[window].Alpha = alpha; }
    void SetWindowTopmost(WindowId window, bool topmost) override;
    void SetWindowPicture(WindowId window, const PixelBuffer& picture) override;
    void SetDialVisible(bool visible) override { DialVisible = visible; }
    void SetDialCursor(CursorShape cursor) override { DialCursor = cursor; }
    void StartTimer(TimerId timer, unsigned intervalMs) override;
    void StopTimer(TimerId timer) override { Timers[timer].Enabled = false; }
    uint32_t GetTickCount() override { return Ticks; }
    uint32_t GetProcesses(ProcessSnapshot& processes) override;
    uint32_t GetNumberProcessors() override { return Processors; }
    int64_t GetMemoryLoad() override { return MemoryLoad; }
    std::string DecimalSeparator() override { return Separator; }
    void CreateProcessListWindow() override { ProcessListCreated = true; }
    void SetProcessRows(const std::vector<ProcessRow>& rows) override;
    // --- PopupMenu
    void AddMenuItem(const std::string& caption, bool checked) override;
    void AddSubItem(int item, const std::string& caption, bool checked, bool enabled) override;
    int SubItemCount(int item) override { return int(Menu.at(item).Sub.size()); }
    void DeleteSubItem(int item, int subItem) override;
    std::string MenuItemCaption(int item) override { return Menu.at(item).Caption; }
    std::string SubItemCaption(int item, int subItem) override {
        return Menu.at(item).Sub.at(subItem).Caption;
    }
    void SetMenuItemChecked(int item, bool checked) override { Menu.at(item).Checked = checked; }
    void SetMenuItemEnabled(int item, bool enabled) override { Menu.at(item).Enabled = enabled; }
    void SetMenuItemTip(int item, const std::string& tip) override { Menu.at(item).Tip = tip; }
    void PopupMenuAt(Point screen) override;
    // Hook run while the menu is open (to script a choice).
    std::function<void()> OnPopup;
    // --- TrayIcon, Launcher, StartWithSystem
    void AddTrayIcon(const std::string& tip) override { Tray = tip; }
    void RemoveTrayIcon() override { Tray.reset(); }
    bool TrayIconReachable() override { return TrayReachable; }
    std::optional<Point> ClickPoint() override { return TrayClickPoint; }
    std::string TaskManagerTip() override { return TaskManagerFound ? "Starts a monitor" : ""; }
    bool ShowTaskManager() override {
        ++TaskManagerStarts;
        return TaskManagerFound;
    }
    std::string MenuCaption() override { return "Start with windows"; }
    bool IsRegistered(const std::string& title) override;
    std::optional<int32_t> SystemVersion() override { return Version; }
    SiblingRun StartSibling(const std::string& verb, const std::string& argument,
                            const std::string& title) override;
    // "exit N" for an exit code, "unfinished" for a run that did not end.
    std::string SiblingMessage(std::optional<int32_t> exitCode) override;

    // --- ScreenReaders
    void SetDials(std::span<const DialForReaders> dials) override {
        ReaderDials.assign(dials.begin(), dials.end());
        ++ReaderUpdates;
    }
    void AnnounceFigure(int index) override {
        Announcements.push_back({index, ReaderDials.at(std::size_t(index)).figure, Ticks});
    }
};

}  // namespace dialvane::testing
