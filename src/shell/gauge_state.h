#pragma once
// What the gauge is doing, held once: the settings (format, transparency
// step, always on top, location, smooth pointing) and what the menu marks
// besides them (at the default location, shown, started with the system).
// The only writer of the settings and the only one that saves them; the
// menu draws its marks from here, and is told here when one may have
// changed; every toggle decides from here.

#include <cstdint>
#include <functional>
#include <string>

#include "types/point.h"
#include "types/settings.h"

namespace dialvane {

class SettingsFile;

class GaugeState {
  public:
    explicit GaugeState(SettingsFile& file) : file_(file) {}

    // The settings as they stand, for the parts that draw and move the gauge.
    const Settings& Values() const { return values_; }
    int32_t Format() const { return values_.Format; }
    int32_t Step() const { return values_.Step; }
    bool OnTopText() const { return values_.AlwaysOnTop(); }
    bool SmoothPointing() const { return values_.SmoothPointing; }
    // The window stands where the default location puts it.
    bool AtDefault() const { return atDefault_; }
    // The gauge is shown, as the "Visibility" submenu marks it.
    bool Shown() const { return shown_; }
    // The registration to start with the system, as last read.
    bool StartsWithSystem() const { return startsWithSystem_; }

    // The defaults, then the settings file over them. False when there is
    // no file; an unreadable one leaves the defaults.
    bool Load();
    // Writes the whole settings file; throws IoError when it is refused
    // (the values stay as they are). For a change a person made.
    void Save();
    // The same for a change the gauge made by itself (a new display scale,
    // a screen that went): while the file refuses saves it is not tried again
    // until a person changes something, as such changes may come many times
    // a second. Nothing is lost: every save writes the whole state.
    void SaveOwnChange();
    // The last save was refused.
    bool SaveRefused() const { return refused_; }

    // Called after every change of what the menu's entries mark (the menu
    // redraws them); the submenus' marks are drawn each time one opens.
    void OnMarksChanged(std::function<void()> marksChanged) {
        marksChanged_ = std::move(marksChanged);
    }

    void SetFormat(int32_t format) { values_.Format = format; }
    void SetStep(int32_t step) { values_.Step = step; }
    // Written as "1" or "0"; any other text read stays until the first toggle.
    void SetOnTop(bool onTop) {
        values_.OnTopText = std::string(onTop ? "1" : "0");
        MarksChanged();
    }
    void SetLocation(Point location) { values_.Location = location; }
    void SetSmoothPointing(bool smooth) {
        values_.SmoothPointing = smooth;
        MarksChanged();
    }
    void SetAtDefault(bool atDefault) {
        atDefault_ = atDefault;
        MarksChanged();
    }
    void SetShown(bool shown) { shown_ = shown; }
    void SetStartsWithSystem(bool registered) {
        startsWithSystem_ = registered;
        MarksChanged();
    }

  private:
    void MarksChanged() const {
        if (marksChanged_) marksChanged_();
    }

    SettingsFile& file_;
    std::function<void()> marksChanged_;
    Settings values_;
    bool atDefault_ = false;
    bool shown_ = true;
    bool startsWithSystem_ = false;
    bool refused_ = false;
};

}  // namespace dialvane
