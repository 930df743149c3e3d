#include "shell/form1.h"

#include "gauge/rounding.h"

namespace dialvane {

TForm1::TForm1(Platform& platform, std::string title)
    : gauge(platform),
      renderer(gauge, platform,
               [&platform](const TPixmap& frame) {
                   platform.SetWindowPicture(MainWindow, frame);
                   platform.ProcessMessages();
               }),
      sampler(platform, renderer, [this] { return idleCell_ ? idleCell_() : std::string(); }),
      platform_(platform),
      title_(std::move(title)) {}

uint8_t MainAlpha(int step) {
    return uint8_t(Round((100.0 - 20.0 * step) * 255.0 / 100.0));
}

bool TForm1::MakeDataFolder() {
    auto appData = platform_.LocalAppDataPath();
    if (!appData) return false;
    IniFile = *appData + platform_.PathDelimiter() + "Dialvane";
    return platform_.DirectoryExists(IniFile) || platform_.CreateFolder(IniFile);
}

void TForm1::ReadSettings() {
    if (!platform_.FileExists(IniFile)) {
        // A first start still comes up when the new file cannot be written.
        try {
            SaveSettings();
        } catch (const IoError& e) {
            platform_.ShowMessage(title_, e.what());
        }
        return;
    }
    // An unreadable file starts with the defaults and is left as it is.
    auto contents = platform_.ReadFile(IniFile);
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
    platform_.SetWindowAlpha(MainWindow, MainAlpha(step));
}

bool TForm1::FormCreate() {
    if (!MakeDataFolder()) {
        platform_.ShowMessage(title_, DataFolderMessage);
        return false;
    }
    IniFile += platform_.PathDelimiter() + title_ + ".ini";

    ReadSettings();
    if (OnTop != "0") platform_.SetWindowTopmost(MainWindow, true);

    gauge.LoadFaces();
    platform_.SetDialCursor(CursorShape::HandPoint);
    gauge.Set_PicSize();

    ApplyTransparency();
    platform_.StartTimer(TimerId::Sampling, 100);
    return true;
}

void TForm1::SaveSettings() {
    Settings s;
    s.PicSize = gauge.PicSize;
    s.DoorKijk = DoorKijk;
    s.OnTop = OnTop;
    s.CurrentLocation = gauge.CurrentLocation;
    s.SmoothPointing = renderer.SmoothPointing;
    platform_.SaveFile(IniFile, FormatSettings(s));
}

}  // namespace dialvane
