// Taking the running copy's guard, and a later start's hand-over to it.

#include "win32/running_copy.h"

#include "shell/instance_name.h"
#include "win32/layered_window.h"
#include "win32/real_path.h"
#include "win32/utf8.h"
#include "win32/win_gauge_windows.h"

namespace dialvane {
namespace {

// How long a later start waits for a running copy that is still coming up.
constexpr DWORD HandOverWaitMs = 5000;
constexpr DWORD RetryMs = 50;
constexpr UINT SendWaitMs = 2000;

// True when a gauge's main window answered that it has shown itself. Every
// gauge's main window is asked; only the one that knows `message` answers.
bool AskToShow(UINT message) {
    for (HWND window = FindWindowExW(nullptr, nullptr, LayeredWindowClassName, MainWindowCaption);
         window;
         window = FindWindowExW(nullptr, window, LayeredWindowClassName, MainWindowCaption)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // A person started this copy, so it may pass its right to the
        // foreground on to the running one.
        AllowSetForegroundWindow(process);
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, SendWaitMs, &answer) &&
            answer == DWORD_PTR(AnotherStartShown)) {
            return true;
        }
    }
    return false;
}

// The same for every spelling of the settings file's path: the file system
// tells neither letter cases nor the ways to one folder apart.
std::wstring KeyOf(const std::wstring& settingsPath) {
    std::wstring key = RealFilePath(settingsPath).value_or(settingsPath);
    CharLowerBuffW(key.data(), DWORD(key.size()));
    return Widen(InstanceName(Narrow(key)));
}

}  // namespace

RunningCopy::RunningCopy(const std::optional<std::string>& settingsPath) {
    if (!settingsPath) return;
    const std::wstring path = Widen(*settingsPath);
    name_ = KeyOf(path);
    message_ = RegisterWindowMessageW((L"Dialvane.AnotherStart." + name_).c_str());
    if (message_ != 0) lock_.emplace(path + L".lock");
}

bool RunningCopy::TryTake() {
    if (mutex_) return mutex_->TryTake();
    return lock_->TryTake() == LockFile::Take::Taken;
}

ClaimOutcome RunningCopy::Claim() {
    if (!lock_) return ClaimOutcome::Run;
    switch (lock_->TryTake()) {
        case LockFile::Take::Taken:
            return ClaimOutcome::Run;
        case LockFile::Take::HeldElsewhere:
            break;
        case LockFile::Take::Unusable:
            // Local: the user's own session, the only place left to meet.
            mutex_.emplace(L"Local\\Dialvane." + name_);
            if (!mutex_->Usable()) return ClaimOutcome::Run;
            break;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        if (TryTake()) return ClaimOutcome::Run;
        if (AskToShow(message_)) return ClaimOutcome::HandedOver;
        if (GetTickCount() - start > HandOverWaitMs) return ClaimOutcome::NoAnswer;
        Sleep(RetryMs);
    }
}

}  // namespace dialvane
