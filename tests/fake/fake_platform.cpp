// The scripted platform the core tests run against.

#include "fake/fake_platform.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dialvane::testing {

// Plays the platform in memory for the core tests. A test fills the script first, such as files,
// refused paths, process snapshots and hooks; the methods then answer from it and record what the
// program asked for in logs and counters. Window state is kept by id in Windows, which the calls
// for placing, showing and drawing share, while WindowCalls and Moves keep the order of events.
// Failures follow the script too: some methods return an empty result, others throw.
FakePlatform::FakePlatform() {
    // The subscript is used for its effect: it creates the main window's entry before any call
    // refers to it.
    Windows[MainWindow];
}

void FakePlatform::ShowMessage(const std::string& caption, const std::string& text,
                               MessageIcon icon) {
    Messages.emplace_back(caption, text);
    MessageIcons.push_back(icon);
    ++OpenMessages;
    MostOpenMessages = std::max(MostOpenMessages, OpenMessages);
    // Runs while the count is raised, so a second message shown from here makes MostOpenMessages
    // 2. This hook stays in place, so one that shows a message is entered again and must end the
    // nesting itself.
    if (WhileMessageOpen) WhileMessageOpen();
    --OpenMessages;
}

void FakePlatform::ProcessMessages() {
    ++ProcessMessagesCalls;
    if (OnProcessMessages) {
        auto hook = std::move(OnProcessMessages);  // no endless nesting
        hook();
    }
}

bool FakePlatform::CreateFolder(const std::string& path) {
    if (Uncreatable.count(path)) return false;
    Dirs.insert(path);
    return true;
}

// An existing empty file gives an empty string, which callers can tell from the nullopt of a
// missing or unreadable one.
std::optional<std::string> FakePlatform::ReadFile(const std::string& path) {
    auto it = Files.find(path);
    if (it == Files.end() || Unreadable.count(path)) return std::nullopt;
    return it->second;
}

void FakePlatform::SaveFile(const std::string& path, const std::string& contents) {
    // Thrown before anything is stored, so a refused save leaves both Files and Writes as they
    // were.
    if (ReadOnly.count(path)) throw IoError("I/O error 5: access denied: " + path);
    Files[path] = contents;
    Writes.push_back(path);
}

std::vector<uint8_t> FakePlatform::FaceBitmap(FaceFormat format) {
    auto& cached = Faces[int(format)];
    // A face set by a test is used as it is; only an empty entry is loaded from the resource
    // folder, and then kept.
    if (cached.empty()) {
        std::string name = format == FaceFormat::Small ? "/face-small.bmp" : "/face-large.bmp";
        std::ifstream in(std::string(DIALVANE_RESOURCES) + name, std::ios::binary);
        cached.assign(std::istreambuf_iterator<char>(in), {});
    }
    return cached;
}

void FakePlatform::DrawFigure(PixelBuffer& cell, const std::string& text, int) {
    FigureTexts.push_back(text);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        for (int y = 0; y < 6 && y < cell.Height(); ++y) {
            for (int x = 0; x < 5; ++x) {
                // Each character is a block 5 wide on a pitch of 6, so the second one covers
                // columns 6 to 10. Its last column is grey, which gives the figure a soft edge;
                // spaces stay untouched and columns beyond the cell are dropped.
                int col = int(i) * 6 + x;
                if (col >= cell.Width()) continue;
                uint8_t v = x == 4 ? 128 : 255;
                cell[y][col] = Pixel{v, v, v, 0};
            }
        }
    }
}

void FakePlatform::MoveWindow(WindowId window, int left, int top) {
    // Goes through the group call, so a single move is logged as a step with one entry.
    MoveWindows(std::vector<WindowPlace>{{window, {left, top}}});
}

void FakePlatform::MoveWindows(std::span<const WindowPlace> places) {
    // One step for each call, however many windows it moves, so tests can tell windows moved
    // together from windows moved one by one.
    std::vector<std::string>& step = Moves.emplace_back();
    for (const WindowPlace& place : places) {
        Windows[place.Window].Pos = place.Pos;
        step.push_back(NameOf(place.Window) + " " + std::to_string(place.Pos.X) + "," +
                       std::to_string(place.Pos.Y));
    }
}

void FakePlatform::ResizeWindow(WindowId window, int width, int height) {
    Windows[window].Width = width;
    Windows[window].Height = height;
}

std::string FakePlatform::NameOf(WindowId window) {
    return window == MainWindow ? "main" : Windows[window].Name;
}

void FakePlatform::SetWindowVisible(WindowId window, bool visible) {
    Windows[window].Visible = visible;
    // Logged even when the visibility does not change, so needless calls show up in the tests.
    WindowCalls.push_back((visible ? "show " : "hide ") + NameOf(window));
}

void FakePlatform::BringToForeground(WindowId window) {
    Foreground.push_back(window);
    WindowCalls.push_back("foreground " + NameOf(window));
}

void FakePlatform::SetWindowTopmost(WindowId window, bool topmost) {
    Windows[window].Topmost = topmost;
    WindowCalls.push_back((topmost ? "topmost " : "normal ") + NameOf(window));
}

void FakePlatform::SetWindowPicture(WindowId window, const PixelBuffer& picture) {
    Windows[window].Picture = picture;
    ++Windows[window].PictureCount;
}

void FakePlatform::StartTimer(TimerId timer, unsigned intervalMs) {
    auto& t = Timers[timer];
    t.Enabled = true;
    t.Interval = intervalMs;
    ++t.Starts;
}

// Hands out the scripted snapshots in order, one a call. The list is cleared first, so an
// exhausted script leaves no old processes behind the returned 0.
uint32_t FakePlatform::GetProcesses(ProcessSnapshot& processes) {
    processes.clear();
    if (Snapshots.empty()) return 0;
    processes = std::move(Snapshots.front());
    Snapshots.pop_front();
    return uint32_t(processes.size());
}

void FakePlatform::SetProcessRows(const std::vector<ProcessRow>& rows) {
    Rows = rows;
    ++RowUpdates;
}

std::string FakePlatform::GetVersionInfo(const std::string& ident) {
    auto it = VersionStrings.find(ident);
    return it == VersionStrings.end() ? std::string() : it->second;
}

void FakePlatform::CreateShadowWindow(WindowId window, const std::string& name) {
    FakeWindow& w = Windows[window];
    w.Name = name;
    // A shadow starts hidden until SetWindowVisible shows it.
    w.Visible = false;
}

void FakePlatform::AddMenuItem(const std::string& caption, bool checked) {
    Menu.push_back({caption, checked, true, {}, {}});
}

void FakePlatform::AddSubItem(int item, const std::string& caption, bool checked, bool enabled) {
    // The item must have been added before; at() throws for an unknown index.
    Menu.at(item).Sub.push_back({caption, checked, enabled, {}, {}});
}

void FakePlatform::DeleteSubItem(int item, int subItem) {
    auto& sub = Menu.at(item).Sub;
    // Later entries move up by one, so indexes beyond the deleted one change. The index must name
    // an existing entry.
    sub.erase(sub.begin() + subItem);
}

void FakePlatform::PopupMenuAt(Point screen) {
    // Logged before the hook runs, so a choice made from the hook already finds this popup
    // recorded.
    Popups.push_back(screen);
    if (OnPopup) {
        auto hook = std::move(OnPopup);
        hook();
    }
}

bool FakePlatform::IsRegistered(const std::string& title) {
    if (RunKeyThrows) throw std::runtime_error("Invalid data type for '" + title + "'");
    auto it = RunKey.find(title);
    return it != RunKey.end() && it->second;
}

SiblingRun FakePlatform::StartSibling(const std::string& verb, const std::string& argument,
                                      const std::string& title) {
    Siblings.push_back({verb, argument, title});
    if (OnSibling) {
        auto hook = std::move(OnSibling);
        hook();
    }
    // The entry changes only for a run that ended with code 0: argument "1" registers the title,
    // another one stores false. The hook has run by then, so it can still alter the outcome.
    if (SiblingOutcome == SiblingRun{SiblingRun::Result::Ended, 0} && !SiblingChangesNothing) {
        RunKey[title] = argument == "1";
    }
    return SiblingOutcome;
}

std::string FakePlatform::SiblingMessage(std::optional<int32_t> exitCode) {
    return exitCode ? "exit " + std::to_string(*exitCode) : "unfinished";
}

}  // namespace dialvane::testing
