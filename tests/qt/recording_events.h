/*
 * Implements the Events interface by appending a short text to one shared log per call, so a test
 * can compare the order of calls of different kinds in a single list. Presses and releases also
 * store where they happened in a second list, which grows in step with the "down" and "up" lines
 * alone. Nothing here empties either list, so a test that cares about later calls clears both
 * itself.
 */
#pragma once
// An Events sink that writes down what reaches the core, one line per event.

#include <functional>
#include <string>
#include <vector>

#include "platform/events.h"

namespace dialvane::testing {

class RecordingEvents : public Events {
  public:
    std::vector<std::string> log;
    // Its index counts presses and releases, not log lines: after "timer 1", "down left", the
    // press is points[0] but log[1].
    std::vector<Point> points;  // where each press and release happened
    // Runs inside OnMenuItemClick, as the core's rebuild of a submenu would.
    std::function<void(int)> onMenuItem;

    void OnTimer(TimerId timer) override { log.push_back("timer " + std::to_string(int(timer))); }
    void OnDialMouseDown(MouseButton b, Point at) override {
        log.push_back("down " + Name(b));
        points.push_back(at);
    }
    void OnDialMouseUp(MouseButton b, Point at) override {
        log.push_back("up " + Name(b));
        points.push_back(at);
    }
    void OnDialMouseLost() override { log.push_back("lost"); }
    void OnTrayMouse(TrayMouse mouse) override {
        log.push_back("tray " + std::to_string(int(mouse)));
    }
    void OnMenuItemClick(int item) override {
        log.push_back("item " + std::to_string(item));
        // The line is logged first, so calls that the callback sets off appear after it. An empty
        // function is skipped because calling one throws.
        if (onMenuItem) onMenuItem(item);
    }
    void OnSubItemClick(int item, int subItem) override {
        log.push_back("sub " + std::to_string(item) + " " + std::to_string(subItem));
    }
    void OnScreensChanged() override { log.push_back("screens"); }
    void OnScaleChanged() override { log.push_back("scale"); }
    void OnAnotherStart() override { log.push_back("another start"); }
    void OnTrayReachabilityChanged() override { log.push_back("tray reachability"); }
    void OnTaskManagerFailed(const ProgramEnd& end) override {
        log.push_back("task manager failed: " + end.program + " " +
                      std::to_string(end.exit.exitStatus) + " " + std::to_string(end.exit.signal));
    }

  private:
    static std::string Name(MouseButton b) {
        return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
    }
};

}  // namespace dialvane::testing
