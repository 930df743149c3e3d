#include "shell/form1.h"

#include "gauge/rounding.h"

namespace dialvane {

TForm1::TForm1(const Platform& platform, std::string title)
    : gauge(platform.resources, platform.screen, platform.windows, platform.application),
      renderer(gauge, platform.font,
               [&windows = platform.windows, &application = platform.application](
                   const TPixmap& frame) {
                   windows.SetWindowPicture(MainWindow, frame);
                   application.ProcessMessages();
               }),
      sampler(platform.system, platform.timers, platform.application, renderer, [this] { return idleCell_ ? idleCell_() : std::string(); }),
      platform_(platform),
      title_(std::move(title)) {}

uint8_t MainAlpha(int step) {
    return uint8_t(Round((100.0 - 20.0 * step) * 255.0 / 100.0));
}

bool TForm1::MakeDataFolder() {
    auto appData = platform_.files.LocalAppDataPath();
    if (!appData) return false;
    IniFile = *appData + platform_.files.PathDelimiter() + "Dialvane";
    return platform_.files.DirectoryExists(IniFile) || platform_.files.CreateFolder(IniFile);
}

void TForm1::ReadSettings() {
    if (!platform_.files.FileExists(IniFile)) {
        // A first start still comes up when the new file cannot be written.
        try {
            SaveSettings();
        } catch (const IoError& e) {
            platform_.dialogs.ShowMessage(title_, e.what(), MessageIcon::None);
        }
        return;
    }
    // An unreadable file starts with the defaults and is left as it is.
    auto contents = platform_.files.ReadFile(IniFile);
    if (!contents) return;
    Settings s = ParseSettings(*contents);
    gauge.PicSize = s.PicSize;
    DoorKijk = s.DoorKijk;
    OnTop = s.OnTop;
    gauge.CurrentLocation = s.CurrentLocation;
    renderer.SmoothPointing = s.SmoothPointing;
}

void TForm1::ApplyTransparency() {
    int step = DecimalInteger(DoorKijk).value_or(0);
    platform_.windows.SetWindowAlpha(MainWindow, MainAlpha(step));
}

bool TForm1::FormCreate() {
    if (!MakeDataFolder()) {
        platform_.dialogs.ShowMessage(title_, DataFolderMessage, MessageIcon::None);
        return false;
    }
    IniFile += platform_.files.PathDelimiter() + title_ + ".ini";

    ReadSettings();
    if (OnTop != "0") platform_.windows.SetWindowTopmost(MainWindow, true);

    gauge.LoadFaces();
    platform_.windows.SetDialCursor(CursorShape::HandPoint);
    gauge.Set_PicSize();

    ApplyTransparency();
    platform_.timers.StartTimer(TimerId::Sampling, 100);
    return true;
}

void TForm1::SaveSettings() {
    Settings s;
    s.PicSize = gauge.PicSize;
    s.DoorKijk = DoorKijk;
    s.OnTop = OnTop;
    s.CurrentLocation = gauge.CurrentLocation;
    s.SmoothPointing = renderer.SmoothPointing;
    platform_.files.SaveFile(IniFile, FormatSettings(s));
}

}  // namespace dialvane
