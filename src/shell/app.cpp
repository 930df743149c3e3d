// Bringing the gauge up and routing the platform's events into it.

#include "shell/app.h"

#include "processes/process_accounting.h"
#include "shell/gauge_controller.h"
#include "shell/guard.h"
#include "shell/title.h"

namespace dialvane {

namespace {

// Copies the platform with its dialogs replaced by `boxes`, so that code given the copy shows its
// messages through them. The initialisers are matched by position: their order must follow that of
// Platform's members, and a new member needs its place here.
Platform WithBoxes(Platform platform, Dialogs& boxes) {
    return {platform.application, boxes,
            platform.files,       platform.resources,
            platform.font,        platform.screen,
            platform.windows,     platform.timers,
            platform.menu,        platform.tray,
            platform.launcher,    platform.startWithSystem,
            platform.system,      platform.processList,
            platform.readers};
}

}  // namespace

// Members are initialised in the order of the class declaration, and this start-up relies on it:
// boxes_ wraps the platform's own dialogs before platform_ takes it in, and settingsFile_ exists
// before state_ is built on it.
App::App(const Platform& platform)
    : boxes_(platform.dialogs),
      platform_(WithBoxes(platform, boxes_)),
      title_(ApplicationTitle(platform.application.ExecutableFileName())),
      settingsFile_(platform.files),
      state_(settingsFile_) {}

// Defined here, where GaugeController and ProcessAccounting are complete types; the header only
// declares them, and unique_ptr cannot delete an incomplete type.
App::~App() = default;

// Events that come before Start has made the controller are dropped without a message. The check
// sits inside the guarded call, as does the handler, so each event passes through the same guard.
template <class Handler>
void App::ToController(Handler&& handler) {
    Guarded(platform_.dialogs, title_, [&] {
        if (controller_) handler(*controller_);
    });
}

bool App::Start() {
    // The lambda looks at accounting_ whenever it is called, not now. The controller can thus be
    // built first, and the idle cell reads as empty until the accounting exists.
    controller_ = std::make_unique<GaugeController>(
        platform_, title_, settingsFile_, state_,
        [this] { return accounting_ ? accounting_->IdleCell() : std::string(); });
    bool created = false;
    // `created` stays false both when Start returns false and when it does not run to its end.
    Guarded(platform_.dialogs, title_, [&] { created = controller_->Start(); });
    if (!created) {
        // The reason has been shown; a half-built gauge is not left running.
        platform_.application.Terminate();
        // controller_ is kept, so a later Close can still remove a tray icon that was added before
        // the start failed.
        return false;
    }

    // Unlike the controller, a process accounting that fails to start does not end the program:
    // the refresh timer is started and Start still returns true.
    accounting_ = std::make_unique<ProcessAccounting>(platform_.system, platform_.processList);
    Guarded(platform_.dialogs, title_, [&] { accounting_->Start(); });
    platform_.timers.StartTimer(TimerId::Refresh, 1000);
    return true;
}

// Does not go through ToController because the refresh tick belongs to the accounting. The null
// checks are needed: the controller's Start already starts the sampling timer, at a time when
// accounting_ is still empty.
void App::OnTimer(TimerId timer) {
    Guarded(platform_.dialogs, title_, [&] {
        switch (timer) {
            case TimerId::Sampling:
                if (controller_) controller_->SamplingTick();
                break;
            case TimerId::Refresh:
                if (accounting_) accounting_->RefreshInfo();
                break;
            case TimerId::Animation:
                if (controller_) controller_->AnimationTick();
                break;
        }
    });
}

// Leaves the controller alive. A second call does nothing, as the controller remembers whether its
// tray icon is still there.
void App::Close() {
    ToController([&](GaugeController& controller) { controller.Close(); });
}

void App::OnDialMouseDown(MouseButton button, Point at) {
    ToController([&](GaugeController& controller) { controller.DialPressed(button, at); });
}

void App::OnDialMouseUp(MouseButton button, Point at) {
    ToController([&](GaugeController& controller) { controller.DialReleased(button, at); });
}

void App::OnDialMouseLost() {
    ToController([&](GaugeController& controller) { controller.DialMouseLost(); });
}

void App::OnTrayMouse(TrayMouse mouse) {
    ToController([&](GaugeController& controller) { controller.TrayClicked(mouse); });
}

void App::OnMenuItemClick(int item) {
    ToController([&](GaugeController& controller) { controller.ItemChosen(item); });
}

void App::OnSubItemClick(int item, int subItem) {
    ToController([&](GaugeController& controller) { controller.SubItemChosen(item, subItem); });
}

void App::OnScreensChanged() {
    ToController([&](GaugeController& controller) { controller.ScreensChanged(); });
}

void App::OnScaleChanged() {
    ToController([&](GaugeController& controller) { controller.ScaleChanged(); });
}

void App::OnAnotherStart() {
    ToController([&](GaugeController& controller) { controller.AnotherStart(); });
}

void App::OnTrayReachabilityChanged() {
    ToController([&](GaugeController& controller) { controller.TrayReachabilityChanged(); });
}

void App::OnTaskManagerFailed(const ProgramEnd& end) {
    ToController([&](GaugeController& controller) { controller.TaskManagerFailed(end); });
}

}  // namespace dialvane
