#pragma once
// The main program block: brings the gauge up and routes the platform's
// events into it.

#include <memory>
#include <string>

#include "platform/platform.h"
#include "shell/gauge_state.h"
#include "shell/one_box_at_a_time.h"
#include "shell/settings_file.h"

namespace dialvane {

class GaugeController;
class ProcessAccounting;

class App : public Events {
  public:
    explicit App(const Platform& platform);
    ~App() override;

    // Creates the main window's state (Start), then the process list
    // window (its Start takes the first snapshot). Returns false when the
    // program must end before its event loop: the reason has been shown.
    // The platform's main window exists, hidden, before this is called; the
    // platform shows it when its event loop starts.
    bool Start();

    // After the event loop has ended: the main window's destruction (removes
    // the tray icon at once).
    void Close();

    void OnTimer(TimerId timer) override;
    void OnDialMouseDown(MouseButton button, Point at) override;
    void OnDialMouseUp(MouseButton button, Point at) override;
    void OnDialMouseLost() override;
    void OnTrayMouse(TrayMouse mouse) override;
    void OnMenuItemClick(int item) override;
    void OnSubItemClick(int item, int subItem) override;
    void OnScreensChanged() override;
    void OnScaleChanged() override;
    void OnAnotherStart() override;
    void OnTrayReachabilityChanged() override;
    void OnTaskManagerFailed(const ProgramEnd& end) override;

    const std::string& Title() const { return title_; }

  private:
    // Through the guard to the controller, once it exists.
    template <class Handler>
    void ToController(Handler&& handler);

    // Every box of the gauge goes through here, the guard's included.
    OneBoxAtATime boxes_;
    Platform platform_;
    std::string title_;
    SettingsFile settingsFile_;
    GaugeState state_;
    std::unique_ptr<GaugeController> controller_;
    std::unique_ptr<ProcessAccounting> accounting_;
};

}  // namespace dialvane
