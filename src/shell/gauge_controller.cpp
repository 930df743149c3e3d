// The main window's start-up, commands and the results of its motions.

#include "shell/gauge_controller.h"

#include "art/faces.h"
#include "motion/alpha.h"
#include "shell/about.h"
#include "shell/guard.h"
#include "shell/menu_model.h"
#include "shell/start_with_system_command.h"

namespace dialvane {

std::string TrayTip(const std::string& description) {
    if (description.size() <= TrayTipLength) return description;
    size_t end = TrayTipLength;
    while (end > 0 && (static_cast<unsigned char>(description[end]) & 0xC0) == 0x80) --end;
    return description.substr(0, end);
}

GaugeController::GaugeController(const Platform& platform, std::string title, FaceDrawer drawFace)
    : settingsFile(platform.files),
      state(settingsFile),
      menu(platform.menu, platform.tray, platform.launcher, state),
      gauge(state.Values(), platform.resources, platform.screen, platform.windows,
            platform.application, drawFace ? std::move(drawFace) : FaceDrawer(&DrawFace)),
      renderer(gauge, platform.font,
               [&windows = platform.windows,
                &application = platform.application](const PixelBuffer& frame) {
                   windows.SetWindowPicture(MainWindow, frame);
                   application.ProcessMessages();
               }),
      sampler(platform.system, platform.timers, platform.application, renderer,
              [this] { return idleCell_ ? idleCell_() : std::string(); }),
      shadows(gauge, platform.windows),
      animator({MotionParts{state.Values(), *this, gauge, shadows, platform.windows}, renderer,
                sampler, platform.timers, platform.screen, platform.application}),
      dragging({MotionParts{state.Values(), *this, gauge, shadows, platform.windows}, animator}),
      visibility(state, menu, shadows, platform.windows, platform.screen, platform.tray),
      platform_(platform),
      title_(std::move(title)) {}

void GaugeController::ReadSettings() {
    if (state.Load()) return;
    // A first start still comes up when the new file cannot be written.
    Guarded(platform_.dialogs, title_, [&] { Save(); });
}

bool GaugeController::Start() {
    GaugeWindows& windows = platform_.windows;

    if (!settingsFile.MakeDataFolder()) {
        platform_.dialogs.ShowMessage(title_, DataFolderMessage, MessageIcon::None);
        return false;
    }
    settingsFile.SetFileName(title_);
    menu.Rows = FillMenuModel(platform_.startWithSystem.MenuCaption());
    shadows.CreateShadowWindows();

    ReadSettings();
    if (state.OnTopText()) {
        windows.SetWindowTopmost(MainWindow, true);
        shadows.SetTopmost(true);
    }

    gauge.LoadFaces();
    gauge.SetScale(gauge.ScaleWhereStored());
    windows.SetDialCursor(CursorShape::HandPoint);
    // A place brought into reach is kept; the gauge comes up also when the
    // file refuses it.
    if (TakePlacement(gauge.ApplyFormat())) {
        Guarded(platform_.dialogs, title_, [&] { Save(); });
    }

    platform_.tray.AddTrayIcon(TrayTip(platform_.resources.GetVersionInfo("FileDescription")));
    trayAdded_ = true;
    // An unreadable registration is shown and counts as none; the gauge comes up whole.
    Guarded(platform_.dialogs, title_,
            [&] { state.SetStartsWithSystem(platform_.startWithSystem.IsRegistered(title_)); });
    menu.Build();

    shadows.PlaceShadows(state.Shown());
    windows.SetWindowAlpha(MainWindow, MainAlpha(state.Step()));
    shadows.ApplyStep(state.Step());

    platform_.timers.StartTimer(TimerId::Sampling, SamplingIntervalMs);
    return true;
}

bool GaugeController::TakePlacement(const Placement& placed) {
    if (placed.kept) state.SetLocation(*placed.kept);
    state.SetAtDefault(placed.atDefault);
    return placed.kept.has_value();
}

void GaugeController::GlideLanded() {
    state.SetLocation({0, 0});
    // Whatever a fade that ended first reported, the gauge is there now.
    state.SetAtDefault(true);
    menu.ShowMarks();
    Save();
}

void GaugeController::TransparencyFadeFinished(int32_t step) {
    state.SetStep(step);
    Save();
}

void GaugeController::Dropped(Point stored, bool atDefault) {
    state.SetLocation(stored);
    state.SetAtDefault(atDefault);
    menu.ShowMarks();
    Save();
    // A scale met on the way is taken up where the gauge lands.
    if (scalePending_) ScaleChanged();
}

void GaugeController::Close() {
    if (trayAdded_) platform_.tray.RemoveTrayIcon();
    trayAdded_ = false;
}

void GaugeController::DialPressed(MouseButton button, Point at) {
    if (button == MouseButton::Left) dragging.Press(at);
}

void GaugeController::DialReleased(MouseButton button, Point at) {
    if (button == MouseButton::Left) {
        dragging.Release(at);
    } else if (button == MouseButton::Right) {
        platform_.windows.BringToForeground(MainWindow);
        menu.PopupAt(at + Point{0, gauge.GeometryAtScale().menuDrop});
    }
}

void GaugeController::ItemChosen(int item) {
    const auto row = menu.ClickItem(item);
    if (!row) return;
    switch (*row) {
        case RowTaskManager:
            ShowTaskManager();
            break;
        case RowStartWithSystem:
            ToggleStartWithSystem();
            break;
        case RowAlwaysOnTop:
            ToggleAlwaysOnTop();
            break;
        case RowDefaultLocation:
            // Marked at once, after a fade that the glide ends first has
            // reported its place: the glide lands there whatever comes.
            animator.GlideToDefault();
            state.SetAtDefault(true);
            menu.ShowMarks();
            break;
        case RowSmoothPointing:
            ToggleSmoothPointing();
            break;
        case RowExit:
            Exit();
            break;
        case RowAbout:
            About();
            break;
        default:
            break;
    }
}

void GaugeController::SubItemChosen(int item, int subItem) {
    const auto k = menu.ClickSubItem(item, subItem);
    if (!k) return;
    switch (menu.openRow) {
        case RowVisibility:
            visibility.ChooseVisibility(*k);
            break;
        case RowFormat:
            animator.FadeToFormat(*k);
            break;
        case RowTransparency:
            animator.FadeToStep(*k);
            break;
        default:
            break;
    }
}

void GaugeController::ScreensChanged() {
    // A drag ends where the person lets go, a glide on the default location.
    if (animator.Moving()) return;
    const auto kept = gauge.PlaceFromStored();
    shadows.MoveShadows();
    if (TakePlacement({kept, gauge.AtDefaultLocation()})) state.SaveOwnChange();
}

void GaugeController::ScaleChanged() {
    // Redrawing hides the dial a moment, which would end a drag: the new
    // scale waits for the drop.
    scalePending_ = animator.Following();
    if (scalePending_) return;
    const double scale = gauge.ScaleWhereShown();
    if (ScaleUnits(scale) == ScaleUnits(gauge.Scale())) return;
    // A glide lands and a fade ends at the old scale.
    animator.FinishJob();
    state.SetLocation(gauge.StoredAtScale(scale));
    gauge.SetScale(scale);
    TakePlacement(gauge.ApplyFormat());
    shadows.PlaceShadows(state.Shown());
    renderer.DrawFrame(sampler.Latest());
    state.SaveOwnChange();
}

void GaugeController::ToggleAlwaysOnTop() {
    const bool onTop = !state.OnTopText();
    state.SetOnTop(onTop);
    menu.ShowMarks();
    shadows.SetTopmost(onTop);
    platform_.windows.SetWindowTopmost(MainWindow, onTop);
    Save();
}

void GaugeController::ToggleSmoothPointing() {
    state.SetSmoothPointing(!state.SmoothPointing());
    menu.ShowMarks();
    Save();
}

void GaugeController::ShowTaskManager() {
    // Silence would look like a menu entry that does nothing.
    if (!platform_.launcher.ShowTaskManager())
        platform_.dialogs.ShowMessage(title_, NoTaskManagerMessage, MessageIcon::None);
}

void GaugeController::ToggleStartWithSystem() {
    dialvane::ToggleStartWithSystem(platform_.startWithSystem, platform_.dialogs, platform_.windows,
                                    state, menu, title_);
}

void GaugeController::Exit() {
    platform_.application.Terminate();
}

void GaugeController::About() {
    dialvane::About(platform_.resources, platform_.dialogs);
}

}  // namespace dialvane
