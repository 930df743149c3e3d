// The gauge's start-up, its command table and the results of its motions.

#include "shell/gauge_controller.h"

#include "art/faces.h"
#include "motion/alpha.h"
#include "shell/about.h"
#include "shell/guard.h"
#include "shell/start_with_system_command.h"

namespace dialvane {

std::string TrayTip(const std::string& description) {
    if (description.size() <= TrayTipLength) return description;
    size_t end = TrayTipLength;
    while (end > 0 && (static_cast<unsigned char>(description[end]) & 0xC0) == 0x80) --end;
    return description.substr(0, end);
}

GaugeController::GaugeController(const Platform& platform, std::string title,
                                 SettingsFile& settingsFile, GaugeState& state,
                                 std::function<std::string()> idleCell, FaceDrawer drawFace)
    : platform_(platform),
      title_(std::move(title)),
      settingsFile_(settingsFile),
      state_(state),
      menu_(platform.menu, state, Commands()),
      readersFeed_(platform.readers, platform.system),
      gauge_(state_.Values(), platform.resources, platform.screen, platform.windows,
             platform.application, drawFace ? std::move(drawFace) : FaceDrawer(&DrawFace)),
      renderer_(gauge_, platform.font,
                [&windows = platform.windows,
                 &application = platform.application](const PixelBuffer& frame) {
                    windows.SetWindowPicture(MainWindow, frame);
                    application.ProcessMessages();
                }),
      sampler_(platform.system, platform.timers, platform.application, renderer_,
               [idleCell = std::move(idleCell)] { return idleCell ? idleCell() : std::string(); }),
      shadows_(gauge_, platform.windows),
      animator_({MotionParts{state_.Values(), *this, gauge_, shadows_, platform.windows}, renderer_,
                 sampler_, platform.timers, platform.screen, platform.application}),
      dragging_(
          {MotionParts{state_.Values(), *this, gauge_, shadows_, platform.windows}, animator_}),
      visibility_(state, menu_, shadows_, platform.windows, platform.screen, platform.tray) {
    state_.OnMarksChanged([this] { menu_.ShowMarks(); });
}

MenuEntries GaugeController::Commands() {
    // clang-format off
    // "Hide" is offered only while the tray icon can bring the gauge back;
    // the task manager's tip tells what this desktop would start now;
    // "Default location" is not offered where the gauge already stands.
    return {
        ChoiceEntry("Visibility", {"Show", "Hide"},
                    [](const GaugeState& s) { return s.Shown() ? 0 : 1; },
                    [this](int k) { visibility_.ChooseVisibility(k); },
                    [this](int k) { return k != 1 || platform_.tray.TrayIconReachable(); }),
        ChoiceEntry("Format", {"Small", "Large"},
                    [](const GaugeState& s) { return s.Format() == 0 ? 0 : 1; },
                    [this](int k) { animator_.FadeToFormat(k); }),
        ChoiceEntry("Transparency", {"0 %", "20%", "40%", "60%", "80%"},
                    [](const GaugeState& s) { return s.Step(); },
                    [this](int k) { animator_.FadeToStep(k); }),
        ActionEntry("Show the Taskmanager",
                    [this] { ShowTaskManager(); },
                    [this] { return platform_.launcher.TaskManagerTip(); }),
        ToggleEntry(platform_.startWithSystem.MenuCaption(),
                    [](const GaugeState& s) { return s.StartsWithSystem(); },
                    [this] { ToggleStartWithSystem(); }),
        ToggleEntry("Always on top",
                    [](const GaugeState& s) { return s.OnTopText(); },
                    [this] { ToggleAlwaysOnTop(); }),
        ToggleEntry("Default location",
                    [](const GaugeState& s) { return s.AtDefault(); },
                    [this] { GoToDefaultLocation(); },
                    true),
        ToggleEntry("Smooth pointing",
                    [](const GaugeState& s) { return s.SmoothPointing(); },
                    [this] { ToggleSmoothPointing(); }),
        ActionEntry("Exit",
                    [this] { platform_.application.Terminate(); }),
        ActionEntry("About",
                    [this] { About(platform_.resources, platform_.dialogs); }),
    };
    // clang-format on
}

void GaugeController::ReadSettings() {
    if (state_.Load()) return;
    // A first start still comes up when the new file cannot be written.
    Guarded(platform_.dialogs, title_, [&] { Save(); });
}

bool GaugeController::Start() {
    GaugeWindows& windows = platform_.windows;

    if (!settingsFile_.MakeDataFolder()) {
        platform_.dialogs.ShowMessage(title_, DataFolderMessage, MessageIcon::None);
        return false;
    }
    settingsFile_.SetFileName(title_);
    shadows_.CreateShadowWindows();

    ReadSettings();
    if (state_.OnTopText()) {
        windows.SetWindowTopmost(MainWindow, true);
        shadows_.SetTopmost(true);
    }

    gauge_.LoadFaces();
    gauge_.SetScale(gauge_.ScaleWhereStored());
    windows.SetDialCursor(CursorShape::HandPoint);
    // A place brought into reach is kept; the gauge comes up also when the
    // file refuses it.
    if (TakePlacement(gauge_.ApplyFormat())) {
        Guarded(platform_.dialogs, title_, [&] { Save(); });
    }

    platform_.tray.AddTrayIcon(TrayTip(platform_.resources.GetVersionInfo("FileDescription")));
    trayAdded_ = true;
    // An unreadable registration is shown and counts as none; the gauge comes up whole.
    Guarded(platform_.dialogs, title_,
            [&] { state_.SetStartsWithSystem(platform_.startWithSystem.IsRegistered(title_)); });
    menu_.Build();

    shadows_.PlaceShadows(state_.Shown());
    windows.SetWindowAlpha(MainWindow, MainAlpha(state_.Step()));
    shadows_.ApplyStep(state_.Step());

    platform_.timers.StartTimer(TimerId::Sampling, SamplingIntervalMs);
    return true;
}

bool GaugeController::TakePlacement(const Placement& placed) {
    if (placed.kept) state_.SetLocation(*placed.kept);
    state_.SetAtDefault(placed.atDefault);
    return placed.kept.has_value();
}

void GaugeController::GlideLanded() {
    state_.SetLocation({0, 0});
    // Whatever a fade that ended first reported, the gauge is there now.
    state_.SetAtDefault(true);
    Save();
}

void GaugeController::TransparencyFadeFinished(int32_t step) {
    state_.SetStep(step);
    Save();
}

void GaugeController::Dropped(Point stored, bool atDefault) {
    state_.SetLocation(stored);
    state_.SetAtDefault(atDefault);
    Save();
    // A scale met on the way is taken up where the gauge lands.
    if (scalePending_) ScaleChanged();
}

void GaugeController::Close() {
    if (trayAdded_) platform_.tray.RemoveTrayIcon();
    trayAdded_ = false;
}

void GaugeController::DialPressed(MouseButton button, Point at) {
    if (button == MouseButton::Left) dragging_.Press(at);
}

void GaugeController::DialReleased(MouseButton button, Point at) {
    if (button == MouseButton::Left) {
        dragging_.Release(at);
    } else if (button == MouseButton::Right) {
        platform_.windows.BringToForeground(MainWindow);
        menu_.PopupAt(at + Point{0, gauge_.GeometryAtScale().menuDrop});
    }
}

void GaugeController::ScreensChanged() {
    // A drag ends where the person lets go, a glide on the default location.
    if (animator_.Moving()) return;
    const auto kept = gauge_.PlaceFromStored();
    shadows_.MoveShadows();
    if (TakePlacement({kept, gauge_.AtDefaultLocation()})) state_.SaveOwnChange();
}

void GaugeController::ScaleChanged() {
    // Redrawing hides the dial a moment, which would end a drag: the new
    // scale waits for the drop.
    scalePending_ = animator_.Following();
    if (scalePending_) return;
    const double scale = gauge_.ScaleWhereShown();
    if (ScaleUnits(scale) == ScaleUnits(gauge_.Scale())) return;
    // A glide lands and a fade ends at the old scale.
    animator_.FinishJob();
    state_.SetLocation(gauge_.StoredAtScale(scale));
    gauge_.SetScale(scale);
    TakePlacement(gauge_.ApplyFormat());
    shadows_.PlaceShadows(state_.Shown());
    renderer_.DrawFrame(sampler_.Latest());
    state_.SaveOwnChange();
}

void GaugeController::ToggleAlwaysOnTop() {
    const bool onTop = !state_.OnTopText();
    state_.SetOnTop(onTop);
    shadows_.SetTopmost(onTop);
    platform_.windows.SetWindowTopmost(MainWindow, onTop);
    Save();
}

void GaugeController::GoToDefaultLocation() {
    // Marked at once, after a fade that the glide ends first has reported
    // its place: the glide lands there whatever comes.
    animator_.GlideToDefault();
    state_.SetAtDefault(true);
}

void GaugeController::ToggleSmoothPointing() {
    state_.SetSmoothPointing(!state_.SmoothPointing());
    Save();
}

void GaugeController::ShowTaskManager() {
    // Silence would look like a menu entry that does nothing.
    if (!platform_.launcher.ShowTaskManager())
        platform_.dialogs.ShowMessage(title_, NoTaskManagerMessage, MessageIcon::None);
}

std::string TaskManagerFailedMessage(const ProgramEnd& end) {
    const std::string how = end.exit.signal != 0
                                ? "it was ended by signal " + std::to_string(end.exit.signal)
                                : "exit status " + std::to_string(end.exit.exitStatus);
    return end.program + " ended with an error as soon as it was started (" + how +
           "), so the running processes could not be shown.";
}

void GaugeController::TaskManagerFailed(const ProgramEnd& end) {
    platform_.dialogs.ShowMessage(title_, TaskManagerFailedMessage(end), MessageIcon::None);
}

void GaugeController::ToggleStartWithSystem() {
    dialvane::ToggleStartWithSystem(platform_.startWithSystem, platform_.dialogs, platform_.windows,
                                    state_, menu_, title_);
}

}  // namespace dialvane
