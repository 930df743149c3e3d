#include "win32/win_platform.h"

#include "win32/face_resources.h"
#include "win32/gdi_figure.h"
#include "win32/module_file.h"
#include "win32/utf8.h"
#include "win32/win_files.h"

namespace dialvane::win32 {
namespace {

UINT_PTR TimerKey(TimerId timer) {
    return UINT_PTR(timer) + 1;
}

std::wstring TitleForOwner() {
    return Widen(FileNamePart(ModuleFilePath()));
}

}  // namespace

WinPlatform::WinPlatform(HINSTANCE instance)
    : instance_(instance),
      owner_(instance, TitleForOwner()),
      processList_(instance, owner_.Handle()) {
    Window(MainWindow);
}

WinPlatform::~WinPlatform() {
    events_ = nullptr;
    windows_.clear();
}

LayeredWindow& WinPlatform::Window(WindowId window) {
    auto& slot = windows_[window];
    if (!slot) {
        LayeredWindow::Handlers handlers;
        if (window == MainWindow) {
            handlers.OnTimer = [this](UINT_PTR timer) { OnTimerMessage(timer); };
            handlers.OnClose = [this] { Terminate(); };
        }
        slot = std::make_unique<LayeredWindow>(instance_, owner_.Handle(), std::move(handlers));
    }
    return *slot;
}

void WinPlatform::OnTimerMessage(UINT_PTR timer) {
    if (!events_ || timer == 0 || timer > TimerKey(TimerId::Refresh)) return;
    events_->OnTimer(TimerId(timer - 1));
}

int WinPlatform::Run() {
    Window(MainWindow).Show();
    MSG msg{};
    BOOL got = 0;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? int(msg.wParam) : 1;
}

std::string WinPlatform::ExecutableFileName() {
    return FileNamePart(ModuleFilePath());
}

void WinPlatform::Terminate() {
    PostQuitMessage(0);
}

void WinPlatform::ShowMessage(const std::string& caption, const std::string& text) {
    // Owned by the gauge so that the box stays above it, also when it is on top.
    MessageBoxW(Window(MainWindow).Handle(), Widen(text).c_str(), Widen(caption).c_str(),
                MB_OK | MB_SETFOREGROUND);
}

void WinPlatform::ProcessMessages() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the quit for the message loop that runs the program.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::optional<std::string> WinPlatform::LocalAppDataPath() {
    return LocalAppDataFolder();
}

bool WinPlatform::DirectoryExists(const std::string& path) {
    return win32::DirectoryExists(path);
}

bool WinPlatform::CreateFolder(const std::string& path) {
    return CreateDirectoryLastLevel(path);
}

bool WinPlatform::FileExists(const std::string& path) {
    return win32::FileExists(path);
}

std::optional<std::string> WinPlatform::ReadFile(const std::string& path) {
    return ReadWholeFile(path);
}

void WinPlatform::SaveFile(const std::string& path, const std::string& contents) {
    ReplaceWholeFile(path, contents);
}

std::vector<uint8_t> WinPlatform::FaceBitmap(FaceFormat format) {
    return LoadFaceResource(format);
}

void WinPlatform::DrawFigure(TPixmap& cell, const std::string& text, int pointSize) {
    DrawFigureGdi(cell, text, pointSize);
}

int WinPlatform::FullScreenWidth() {
    return GetSystemMetrics(SM_CXFULLSCREEN);
}

TPoint WinPlatform::WindowPos(WindowId window) {
    return Window(window).Pos();
}

void WinPlatform::MoveWindow(WindowId window, int left, int top) {
    Window(window).Move(left, top);
}

void WinPlatform::ResizeWindow(WindowId window, int width, int height) {
    Window(window).Resize(width, height);
}

void WinPlatform::SetWindowAlpha(WindowId window, uint8_t alpha) {
    Window(window).SetAlpha(alpha);
}

void WinPlatform::SetWindowTopmost(WindowId window, bool topmost) {
    Window(window).SetTopmost(topmost);
}

void WinPlatform::SetWindowPicture(WindowId window, const TPixmap& picture) {
    Window(window).SetPicture(picture);
}

void WinPlatform::SetDialVisible(bool visible) {
    Window(MainWindow).SetPictureVisible(visible);
}

void WinPlatform::SetDialCursor(CursorShape cursor) {
    Window(MainWindow).SetPictureCursor(cursor);
}

void WinPlatform::StartTimer(TimerId timer, unsigned intervalMs) {
    // SetTimer with an id in use replaces that timer: a restart.
    SetTimer(Window(MainWindow).Handle(), TimerKey(timer), intervalMs, nullptr);
}

void WinPlatform::StopTimer(TimerId timer) {
    KillTimer(Window(MainWindow).Handle(), TimerKey(timer));
}

}  // namespace dialvane::win32
