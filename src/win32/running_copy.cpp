// A later start finds the running copy's main window and asks it to show the gauge.

#include "win32/running_copy.h"

#include "shell/instance_name.h"
#include "win32/layered_window.h"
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

}  // namespace

RunningCopy::RunningCopy(const std::optional<std::string>& settingsPath) {
    if (!settingsPath) return;
    std::wstring folded = Widen(*settingsPath);
    CharLowerBuffW(folded.data(), DWORD(folded.size()));
    const std::wstring name = Widen(InstanceName(Narrow(folded)));
    message_ = RegisterWindowMessageW((L"Dialvane.AnotherStart." + name).c_str());
    // Local: the user's own session.
    if (message_ != 0) mutex_.emplace(L"Local\\Dialvane." + name);
}

RunningCopy::Outcome RunningCopy::Claim() {
    if (!mutex_ || !mutex_->Usable()) return Outcome::Run;
    const DWORD start = GetTickCount();
    for (;;) {
        if (mutex_->TryTake()) return Outcome::Run;
        if (AskToShow(message_)) return Outcome::HandedOver;
        if (GetTickCount() - start > HandOverWaitMs) return Outcome::NoAnswer;
        Sleep(RetryMs);
    }
}

}  // namespace dialvane
