#pragma once
// Runs the thread's window messages while a test waits, and events recorded
// as the core would see them.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/events.h"

namespace dialvane::testing {

// Runs the thread's messages until `done` says so or the time is up.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 3000) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(2);
    }
    return true;
}

inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// Every event, as text: "timer 0", "down L", "up R", "lost", "tray 1",
// "item 2", "sub 1 0", "screens", "another start", "tray reachability".
// Presses and releases also keep their screen points.
class RecordingEvents : public Events {
  public:
    void OnTimer(TimerId timer) override { Add("timer " + std::to_string(int(timer))); }
    void OnDialMouseDown(MouseButton button, Point at) override {
        points.push_back(at);
        Add("down " + Name(button));
    }
    void OnDialMouseUp(MouseButton button, Point at) override {
        points.push_back(at);
        Add("up " + Name(button));
    }
    void OnDialMouseLost() override { Add("lost"); }
    void OnTrayMouse(TrayMouse mouse) override { Add("tray " + std::to_string(int(mouse))); }
    void OnMenuItemClick(int item) override { Add("item " + std::to_string(item)); }
    void OnSubItemClick(int item, int subItem) override {
        Add("sub " + std::to_string(item) + " " + std::to_string(subItem));
    }
    void OnScreensChanged() override { Add("screens"); }
    void OnScaleChanged() override { Add("scale"); }
    void OnAnotherStart() override { Add("another start"); }
    void OnTrayReachabilityChanged() override { Add("tray reachability"); }
    void OnTaskManagerFailed(const ProgramEnd& end) override {
        Add("task manager failed " + end.program);
    }

    std::vector<std::string> seen;
    std::vector<Point> points;
    std::vector<std::string> Without(const std::string& prefix) const {
        std::vector<std::string> kept;
        for (const auto& e : seen) {
            if (e.rfind(prefix, 0) != 0) kept.push_back(e);
        }
        return kept;
    }

  protected:
    virtual void Add(const std::string& event) { seen.push_back(event); }

  private:
    static std::string Name(MouseButton b) {
        return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M";
    }
};

}  // namespace dialvane::testing
