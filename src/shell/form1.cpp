// The main window's handlers: start-up, the menu's commands, the tray icon, the mouse and the
// timers.

#include "shell/form1.h"

#include "motion/alpha.h"
#include "shell/about.h"
#include "shell/guard.h"
#include "shell/menu_model.h"
#include "shell/settings_text.h"
#include "shell/start_with_system_command.h"

namespace dialvane {

namespace {

constexpr unsigned SamplingIntervalMs = 100;
// The menu opened from the dial stands this far below the pointer.
constexpr int DialMenuDrop = 40;

}  // namespace

std::string TrayTip(const std::string& description) {
    if (description.size() <= TrayTipLength) return description;
    size_t end = TrayTipLength;
    while (end > 0 && (static_cast<unsigned char>(description[end]) & 0xC0) == 0x80) --end;
    return description.substr(0, end);
}

TForm1::TForm1(const Platform& platform, std::string title)
    : settingsFile(platform.files, settings),
      menu(platform.menu, platform.tray),
      gauge(settings, platform.resources, platform.screen, platform.windows, platform.application),
      renderer(
          gauge, platform.font,
          [&windows = platform.windows, &application = platform.application](const TPixmap& frame) {
              windows.SetWindowPicture(MainWindow, frame);
              application.ProcessMessages();
          }),
      sampler(platform.system, platform.timers, platform.application, renderer,
              [this] { return idleCell_ ? idleCell_() : std::string(); }),
      shadows(gauge, platform.windows),
      animator({settings, menu.Menu_Item, gauge, shadows, renderer, sampler, platform.windows,
                platform.timers, platform.screen, platform.application,
                [this] { SaveSettings(); }}),
      dragging({settings, menu.Menu_Item, gauge, shadows, animator, platform.windows, platform.menu,
                [this] { SaveSettings(); }}),
      visibility(menu, shadows, platform.windows, platform.screen, platform.tray),
      platform_(platform),
      title_(std::move(title)) {}

void TForm1::ReadSettings() {
    if (settingsFile.Read()) return;
    // A first start still comes up when the new file cannot be written.
    Guarded(platform_.dialogs, title_, [&] { SaveSettings(); });
}

bool TForm1::FormCreate() {
    GaugeWindows& windows = platform_.windows;
    MenuTable& rows = menu.Menu_Item;

    if (!settingsFile.MakeDataFolder()) {
        platform_.dialogs.ShowMessage(title_, DataFolderMessage, MessageIcon::None);
        return false;
    }
    settingsFile.SetFileName(title_);
    rows = FillMenuModel(platform_.startWithSystem.MenuCaption());
    shadows.CreateShadowWindows();

    settings = Settings{};
    rows[RowSmoothPointing].Flag = true;
    ReadSettings();
    rows[RowSmoothPointing].Flag = settings.SmoothPointing;
    if (settings.OnTop != "0") {
        windows.SetWindowTopmost(MainWindow, true);
        shadows.SetTopmost(true);
        rows[RowAlwaysOnTop].Flag = true;
    }
    if (settings.PicSize == 1) {
        rows[RowFormat].SubFlags[0] = false;
        rows[RowFormat].SubFlags[1] = true;
    }

    gauge.LoadFaces();
    windows.SetDialCursor(CursorShape::HandPoint);
    const TPoint stored = settings.CurrentLocation;
    rows[RowDefaultLocation].Flag = gauge.Set_PicSize();
    // A place brought into reach is kept; the gauge comes up also when the
    // file refuses it.
    if (settings.CurrentLocation != stored) {
        Guarded(platform_.dialogs, title_, [&] { SaveSettings(); });
    }

    platform_.tray.AddTrayIcon(TrayTip(platform_.resources.GetVersionInfo("FileDescription")));
    trayAdded_ = true;
    // An unreadable registration is shown and counts as none; the gauge comes up whole.
    Guarded(platform_.dialogs, title_, [&] {
        rows[RowStartWithSystem].Flag = platform_.startWithSystem.ReadFromRunKey(title_);
    });
    menu.Build();

    shadows.SetShade(rows[RowVisibility].SubFlags[0]);
    const int step = DecimalInteger(settings.DoorKijk).value_or(0);
    windows.SetWindowAlpha(MainWindow, MainAlpha(step));
    shadows.ApplyStep(step);
    rows[RowTransparency].SubFlags[0] = false;
    rows[RowTransparency].SubFlags[step] = true;

    animator.TimerJob = 0;
    platform_.timers.StartTimer(TimerId::Sampling, SamplingIntervalMs);
    return true;
}

void TForm1::FormDestroy() {
    if (trayAdded_) platform_.tray.RemoveTrayIcon();
    trayAdded_ = false;
}

void TForm1::DialMouseDownEvent(MouseButton button, TPoint at) {
    if (button == MouseButton::Left) dragging.Press(at);
}

void TForm1::DialMouseUpEvent(MouseButton button, TPoint at) {
    if (button == MouseButton::Left) {
        dragging.Release(at);
    } else if (button == MouseButton::Right) {
        platform_.windows.BringToForeground(MainWindow);
        menu.PopupAt(at + TPoint{0, DialMenuDrop});
    }
}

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
    if (animator.Timer2Enabled() && (animator.TimerJob == 0 || animator.TimerJob == 1)) return;
    const TPoint stored = settings.CurrentLocation;
    gauge.PlaceFromStored();
    shadows.DragShade();
    menu.Menu_Item[RowDefaultLocation].Flag = gauge.AtDefaultLocation();
    if (settings.CurrentLocation != stored) SaveSettings();
}

void TForm1::AlwaysOnTop() {
    const bool onTop = menu.Menu_Item[RowAlwaysOnTop].Flag;
    settings.OnTop = std::string(onTop ? "1" : "0");
    shadows.SetTopmost(onTop);
    platform_.windows.SetWindowTopmost(MainWindow, onTop);
    SaveSettings();
}

void TForm1::SmoothPoint() {
    settings.SmoothPointing = menu.Menu_Item[RowSmoothPointing].Flag;
    SaveSettings();
}

void TForm1::Showactiveprocesses() {
    // Silence would look like a menu entry that does nothing.
    if (!platform_.launcher.ShowTaskManager())
        platform_.dialogs.ShowMessage(title_, NoTaskManagerMessage, MessageIcon::None);
}

void TForm1::StartwithWindows() {
    dialvane::StartwithWindows(platform_.startWithSystem, platform_.dialogs, platform_.windows,
                               menu, title_);
}

void TForm1::ExitClick() {
    platform_.application.Terminate();
}

void TForm1::About() {
    dialvane::About(platform_.resources, platform_.dialogs);
}

}  // namespace dialvane
