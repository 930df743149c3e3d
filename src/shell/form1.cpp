// The main window's start-up, commands and the results of its motions.

#include "shell/form1.h"

#include "art/faces.h"
#include "motion/alpha.h"
#include "shell/about.h"
#include "shell/guard.h"
#include "shell/menu_model.h"
#include "shell/start_with_system_command.h"

namespace dialvane {

// Cuts to TrayTipLength bytes without splitting a UTF-8 character. Bytes of the form 10xxxxxx
// continue a character; while the first byte to be dropped is one of these, the cut moves back. If
// a two-byte character has its first byte at TrayTipLength - 1, the cut moves back by one and the
// whole character goes.
std::string TrayTip(const std::string& description) {
    if (description.size() <= TrayTipLength) return description;
    size_t end = TrayTipLength;
    while (end > 0 && (static_cast<unsigned char>(description[end]) & 0xC0) == 0x80) --end;
    return description.substr(0, end);
}

// Members are built in the order of their declaration, not of this list, and many take references
// to earlier ones. An empty drawFace falls back to art::DrawFace. The sampler's lambda reads
// idleCell_ at each call, so the source may be set later.
TForm1::TForm1(const Platform& platform, std::string title, FaceDrawer drawFace)
    : settingsFile(platform.files),
      state(settingsFile),
      menu(platform.menu, platform.tray, platform.launcher, state),
      gauge(state.Values(), platform.resources, platform.screen, platform.windows,
            platform.application, drawFace ? std::move(drawFace) : FaceDrawer(&art::DrawFace)),
      renderer(
          gauge, platform.font,
          [&windows = platform.windows, &application = platform.application](const TPixmap& frame) {
              // The picture is handed over before pending messages are processed, so each frame
              // can appear while a motion is still running.
              windows.SetWindowPicture(MainWindow, frame);
              application.ProcessMessages();
          }),
      sampler(platform.system, platform.timers, platform.application, renderer,
              [this] { return idleCell_ ? idleCell_() : std::string(); }),
      shadows(gauge, platform.windows),
      animator({state.Values(), *this, gauge, shadows, renderer, sampler, platform.windows,
                platform.timers, platform.screen, platform.application}),
      dragging({state.Values(), *this, gauge, shadows, animator, platform.windows}),
      visibility(state, menu, shadows, platform.windows, platform.screen, platform.tray),
      platform_(platform),
      title_(std::move(title)) {}

// When Load reports false, the current values are written out as the new settings file.
void TForm1::ReadSettings() {
    if (state.Load()) return;
    // A first start still comes up when the new file cannot be written.
    Guarded(platform_.dialogs, title_, [&] { SaveSettings(); });
}

// The order matters: the folder and file name come before the settings, the settings before the
// faces and the placement, and the sampling timer last. Returns false only when the data folder
// cannot be made, before any window or tray icon has been set up.
bool TForm1::FormCreate() {
    GaugeWindows& windows = platform_.windows;

    if (!settingsFile.MakeDataFolder()) {
        platform_.dialogs.ShowMessage(title_, DataFolderMessage, MessageIcon::None);
        return false;
    }
    // Must come before ReadSettings, which loads from this file and may write it.
    settingsFile.SetFileName(title_);
    menu.Menu_Item = FillMenuModel(platform_.startWithSystem.MenuCaption());
    // The shadow windows must exist before SetTopmost, SetShade and ApplyStep below act on them.
    shadows.CreateShadowWindows();

    ReadSettings();
    if (state.OnTop()) {
        windows.SetWindowTopmost(MainWindow, true);
        shadows.SetTopmost(true);
    }

    gauge.LoadFaces();
    // Set before Set_PicSize, in the same order as in ScaleChanged.
    gauge.Scale = gauge.ScaleWhereStored();
    windows.SetDialCursor(CursorShape::HandPoint);
    // A place brought into reach is kept; the gauge comes up also when the
    // file refuses it.
    if (TakePlacement(gauge.Set_PicSize())) {
        Guarded(platform_.dialogs, title_, [&] { SaveSettings(); });
    }

    platform_.tray.AddTrayIcon(TrayTip(platform_.resources.GetVersionInfo("FileDescription")));
    // Lets FormDestroy remove the icon only if it was added.
    trayAdded_ = true;
    // An unreadable registration is shown and counts as none; the gauge comes up whole.
    Guarded(platform_.dialogs, title_,
            [&] { state.SetStartsWithSystem(platform_.startWithSystem.ReadFromRunKey(title_)); });
    // Built after the settings, the placement and the registration are in the state.
    menu.Build();

    shadows.SetShade(state.Shown());
    // Step 2, for example, gives 255 - 51 * 2 = 153, which is 60 % opaque.
    windows.SetWindowAlpha(MainWindow, MainAlpha(state.Step()));
    shadows.ApplyStep(state.Step());

    // Started last, so that the first tick finds the faces, scale and settings in place.
    platform_.timers.StartTimer(TimerId::Sampling, SamplingIntervalMs);
    return true;
}

// placed.kept holds a location only when the stored one has to be replaced. The result tells the
// caller whether there is a new place to save; the default mark is updated either way.
bool TForm1::TakePlacement(const Placement& placed) {
    if (placed.kept) state.SetLocation(*placed.kept);
    state.SetAtDefault(placed.atDefault);
    return placed.kept.has_value();
}

// The default location is stored as {0, 0}, not as the position that the glide reached.
void TForm1::GlideLanded() {
    state.SetLocation({0, 0});
    SaveSettings();
}

void TForm1::TransparencyFadeFinished(int32_t step) {
    state.SetStep(step);
    SaveSettings();
}

// The state is updated before ShowMarks, so the "Default location" mark fits the new place. The
// drop is saved before a waiting scale is taken up, because ScaleChanged converts the stored
// location.
void TForm1::Dropped(TPoint stored, bool atDefault) {
    state.SetLocation(stored);
    state.SetAtDefault(atDefault);
    menu.ShowMarks();
    SaveSettings();
    // A scale met on the way is taken up where the gauge lands.
    if (scalePending_) ScaleChanged();
}

// Clearing the flag makes a second call harmless.
void TForm1::FormDestroy() {
    if (trayAdded_) platform_.tray.RemoveTrayIcon();
    trayAdded_ = false;
}

void TForm1::DialMouseDownEvent(MouseButton button, TPoint at) {
    if (button == MouseButton::Left) dragging.Press(at);
}

// Only the right button opens the menu, on release. The menu is moved down by menuDrop at the
// current scale: a release at {40, 30} with a drop of 10 opens it at {40, 40}.
void TForm1::DialMouseUpEvent(MouseButton button, TPoint at) {
    if (button == MouseButton::Left) {
        dragging.Release(at);
    } else if (button == MouseButton::Right) {
        platform_.windows.BringToForeground(MainWindow);
        menu.PopupAt(at + TPoint{0, gauge.GeometryAtScale().menuDrop});
    }
}

// ClickItem turns the clicked item into a row; without a row nothing happens. Rows that are not
// listed here, such as those with a submenu handled in SubClick, fall through to the default.
void TForm1::Click_Popup(int item) {
    const auto row = menu.ClickItem(item);
    if (!row) return;
    switch (*row) {
        case RowTaskManager:
            Showactiveprocesses();
            break;
        case RowStartWithSystem:
            StartwithWindows();
            break;
        case RowAlwaysOnTop:
            AlwaysOnTop();
            break;
        case RowDefaultLocation:
            // Marked at once: the glide lands there whatever comes.
            state.SetAtDefault(true);
            menu.ShowMarks();
            animator.Jump2DefaultLoc();
            break;
        case RowSmoothPointing:
            SmoothPoint();
            break;
        case RowExit:
            ExitClick();
            break;
        case RowAbout:
            About();
            break;
        default:
            break;
    }
}

// k is the choice within the submenu, while menu.Rangnr tells which row the submenu belongs to. It
// is read only after ClickSubItem has accepted the click.
void TForm1::SubClick(int item, int subItem) {
    const auto k = menu.ClickSubItem(item, subItem);
    if (!k) return;
    switch (menu.Rangnr) {
        case RowVisibility:
            visibility.ShowClick(*k);
            break;
        case RowFormat:
            animator.SetSize(*k);
            break;
        case RowTransparency:
            animator.Pop2Select(*k);
            break;
        default:
            break;
    }
}

void TForm1::ScreensChanged() {
    // A drag ends where the person lets go, a glide on the default location.
    if (animator.Moving()) return;
    // Placed first, so that the shadows are moved to where the gauge now stands. The settings are
    // saved only when the stored place had to change.
    const auto kept = gauge.PlaceFromStored();
    shadows.DragShade();
    if (TakePlacement({kept, gauge.AtDefaultLocation()})) state.SaveOwnChange();
}

// Called by the platform and again by Dropped. Each call sets scalePending_ anew, so a drop clears
// it once the dial no longer follows the mouse.
void TForm1::ScaleChanged() {
    // Redrawing hides the dial a moment, which would end a drag: the new
    // scale waits for the drop.
    scalePending_ = animator.Following();
    if (scalePending_) return;
    const double scale = gauge.ScaleWhereShown();
    // Compared in ScaleUnits rather than as raw doubles, so that an unchanged scale does not cause
    // a redraw.
    if (ScaleUnits(scale) == ScaleUnits(gauge.Scale)) return;
    // A glide lands and a fade ends at the old scale.
    animator.FinishJob();
    // Converted while gauge.Scale still holds the old scale; the assignment must stay below this
    // line.
    state.SetLocation(gauge.StoredAtScale(scale));
    gauge.Scale = scale;
    // The result can be ignored, since SaveOwnChange follows in any case.
    TakePlacement(gauge.Set_PicSize());
    shadows.SetShade(state.Shown());
    // Redraws with the last sampled loads instead of waiting for the next tick.
    renderer.Scaler(sampler.Ctmp, int32_t(sampler.Mtmp));
    state.SaveOwnChange();
}

// The shadows and the main window are switched together, since each is a window with its own
// topmost setting.
void TForm1::AlwaysOnTop() {
    const bool onTop = !state.OnTop();
    state.SetOnTop(onTop);
    menu.ShowMarks();
    shadows.SetTopmost(onTop);
    platform_.windows.SetWindowTopmost(MainWindow, onTop);
    SaveSettings();
}

void TForm1::SmoothPoint() {
    state.SetSmoothPointing(!state.SmoothPointing());
    menu.ShowMarks();
    SaveSettings();
}

void TForm1::Showactiveprocesses() {
    // Silence would look like a menu entry that does nothing.
    if (!platform_.launcher.ShowTaskManager())
        platform_.dialogs.ShowMessage(title_, NoTaskManagerMessage, MessageIcon::None);
}

// The qualifier is needed: inside the class the plain name finds this method, which hides the free
// function.
void TForm1::StartwithWindows() {
    dialvane::StartwithWindows(platform_.startWithSystem, platform_.dialogs, platform_.windows,
                               state, menu, title_);
}

// Only asks the application to end; the tray icon is removed by FormDestroy.
void TForm1::ExitClick() {
    platform_.application.Terminate();
}

void TForm1::About() {
    dialvane::About(platform_.resources, platform_.dialogs);
}

}  // namespace dialvane
