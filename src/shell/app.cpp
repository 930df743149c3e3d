#include "shell/app.h"

#include "processes/cpulist.h"
#include "shell/form1.h"
#include "shell/guard.h"
#include "shell/title.h"

namespace dialvane {

App::App(const Platform& platform)
    : platform_(platform), title_(ApplicationTitle(platform.application.ExecutableFileName())) {}

App::~App() = default;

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
                break;
        }
    });
}

void App::FormDestroy() {}

// The interactive commands arrive with the menu, tray and dragging.
void App::OnDialMouseDown(MouseButton) {}
void App::OnDialMouseUp(MouseButton) {}
void App::OnTrayMouse(TrayMouse) {}
void App::OnMenuItemClick(int) {}
void App::OnSubItemClick(int, int) {}

}  // namespace dialvane
