// Bringing the gauge up and routing the platform's events into it.

#include "shell/app.h"

#include "processes/cpulist.h"
#include "shell/form1.h"
#include "shell/guard.h"
#include "shell/title.h"

namespace dialvane {

namespace {

Platform WithBoxes(Platform platform, Dialogs& boxes) {
    return {platform.application, boxes,
            platform.files,       platform.resources,
            platform.font,        platform.screen,
            platform.windows,     platform.timers,
            platform.menu,        platform.tray,
            platform.launcher,    platform.startWithSystem,
            platform.system,      platform.processList};
}

}  // namespace

App::App(const Platform& platform)
    : boxes_(platform.dialogs),
      platform_(WithBoxes(platform, boxes_)),
      title_(ApplicationTitle(platform.application.ExecutableFileName())) {}

App::~App() = default;

template <class Handler>
void App::ToForm(Handler&& handler) {
    Guarded(platform_.dialogs, title_, [&] {
        if (form1_) handler(*form1_);
    });
}

bool App::Start() {
    form1_ = std::make_unique<TForm1>(platform_, title_);
    bool created = false;
    Guarded(platform_.dialogs, title_, [&] { created = form1_->FormCreate(); });
    if (!created) {
        // The reason has been shown; a half-built gauge is not left running.
        platform_.application.Terminate();
        return false;
    }

    cpulist_ = std::make_unique<TCPUlist>(platform_.system, platform_.processList);
    form1_->SetIdleCell([this] { return cpulist_->IdleCell(); });
    Guarded(platform_.dialogs, title_, [&] { cpulist_->FormCreate(); });
    platform_.timers.StartTimer(TimerId::Refresh, 1000);
    return true;
}

void App::OnTimer(TimerId timer) {
    Guarded(platform_.dialogs, title_, [&] {
        switch (timer) {
            case TimerId::Sampling:
                if (form1_) form1_->Timer1Timer();
                break;
            case TimerId::Refresh:
                if (cpulist_) cpulist_->Timer1Timer();
                break;
            case TimerId::Animation:
                if (form1_) form1_->Timer2Timer();
                break;
        }
    });
}

void App::FormDestroy() {
    ToForm([&](TForm1& form) { form.FormDestroy(); });
}

void App::OnDialMouseDown(MouseButton button, TPoint at) {
    ToForm([&](TForm1& form) { form.DialMouseDownEvent(button, at); });
}

void App::OnDialMouseUp(MouseButton button, TPoint at) {
    ToForm([&](TForm1& form) { form.DialMouseUpEvent(button, at); });
}

void App::OnDialMouseLost() {
    ToForm([&](TForm1& form) { form.DialMouseLost(); });
}

void App::OnTrayMouse(TrayMouse mouse) {
    ToForm([&](TForm1& form) { form.TrayMessage(mouse); });
}

void App::OnMenuItemClick(int item) {
    ToForm([&](TForm1& form) { form.Click_Popup(item); });
}

void App::OnSubItemClick(int item, int subItem) {
    ToForm([&](TForm1& form) { form.SubClick(item, subItem); });
}

void App::OnScreensChanged() {
    ToForm([&](TForm1& form) { form.ScreensChanged(); });
}

void App::OnScaleChanged() {
    ToForm([&](TForm1& form) { form.ScaleChanged(); });
}

void App::OnAnotherStart() {
    ToForm([&](TForm1& form) { form.visibility.AnotherStart(); });
}

void App::OnTrayReachabilityChanged() {
    ToForm([&](TForm1& form) { form.visibility.TrayReachabilityChanged(); });
}

}  // namespace dialvane
