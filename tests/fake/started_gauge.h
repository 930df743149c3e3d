#pragma once
// A gauge brought up against the scripted platform with plain faces, for the
// tests of what a person does with it: menu, tray, dragging, fades.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_platform.h"
#include "gauge/bmp.h"
#include "gauge/geometry.h"
#include "gauge/scaled_geometry.h"
#include "motion/animation.h"
#include "shell/gauge_controller.h"

namespace dialvane {

// The popup menu's items by their place in the menu.
enum MenuItem : int {
    VisibilityItem = 0,
    FormatItem = 1,
    TransparencyItem = 2,
    TaskManagerItem = 3,
    StartWithSystemItem = 4,
    AlwaysOnTopItem = 5,
    DefaultLocationItem = 6,
    SmoothPointingItem = 7,
    ExitItem = 8,
    AboutItem = 9,
};

namespace testing {

inline const std::string kIniFile = "C:\\Users\\u\\AppData\\Local\\Dialvane\\Dialvane.ini";

// Flat faces keep these tests independent of the artwork. The work area
// reaches past the screen's width, so the default location is not snapped
// unless a test narrows it.
inline void UsePlainFaces(FakePlatform& p) {
    for (int f = 0; f < 2; ++f) {
        PixelBuffer face(FaceSize[f].X, FaceSize[f].Y);
        face.Fill({255, 255, 255, 0});
        p.Faces[f] = EncodeBmp24(face);
    }
    p.WorkArea = {0, 0, 1940, 1040};
}

struct StartedGauge {
    // `settingsFile`: the settings file's contents; empty for a first start.
    explicit StartedGauge(const std::string& settingsFile = "",
                          std::function<void(FakePlatform&)> script = {}) {
        UsePlainFaces(p);
        p.Dirs.insert("C:\\Users\\u\\AppData\\Local\\Dialvane");
        if (!settingsFile.empty()) p.Files[kIniFile] = settingsFile;
        if (script) script(p);
        started = form.Start();
    }
    FakeWindow& Main() { return p.Windows[MainWindow]; }
    FakeWindow& Shadow(int i) { return p.Windows[ShadowWindow(i)]; }
    const std::string& SettingsText() { return p.Files[kIniFile]; }
    // Runs `n` ticks of the animation timer.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) form.AnimationTick();
    }
    // The animation timer's job as the platform shows it: none while the
    // timer stands; following while the dial shows the drag cursor; a format
    // fade stops the sampling; a transparency fade ticks faster; else a glide.
    std::optional<Job> RunningJob() {
        const FakeTimer& animation = p.Timers[TimerId::Animation];
        if (!animation.Enabled) return std::nullopt;
        if (p.DialCursor == CursorShape::Drag) return Job::Follow;
        if (!p.Timers[TimerId::Sampling].Enabled) return Job::Format;
        if (animation.Interval == FadeIntervalMs) return Job::Transparency;
        return Job::Glide;
    }
    // The interval the animation timer runs at now, or next starts at: a
    // press on the dial starts it, and the release puts the gauge down where
    // it stood.
    unsigned AnimationInterval() {
        if (p.Timers[TimerId::Animation].Enabled) return p.Timers[TimerId::Animation].Interval;
        form.DialPressed(MouseButton::Left, p.Cursor);
        const unsigned interval = p.Timers[TimerId::Animation].Interval;
        form.DialReleased(MouseButton::Left, p.Cursor);
        return interval;
    }
    // Drags the gauge by its dial so that its window would stand at `to`.
    void DragTo(Point to) {
        form.DialPressed(MouseButton::Left, p.Cursor);
        p.Cursor = p.Cursor + (to - Main().Pos);
        form.AnimationTick();
        form.DialReleased(MouseButton::Left, p.Cursor);
    }
    // The marks of item `item`'s submenu, as a person sees them on opening it.
    std::vector<bool> SubmenuMarks(int item) {
        form.ItemChosen(item);
        std::vector<bool> marks;
        for (const FakeMenuItem& sub : p.Menu[item].Sub) marks.push_back(sub.Checked);
        return marks;
    }
    // Opens the submenu of `item` and chooses sub-item `sub`, as a person does.
    void Choose(int item, int sub) {
        form.ItemChosen(item);
        form.SubItemChosen(item, sub);
    }

    FakePlatform p;
    // The faces drawn above 100 %: format and scale, in order. They are
    // plain too, of the size of their scale.
    std::vector<std::pair<int, double>> drawnFaces;
    SettingsFile file{p};
    // What the gauge is doing, read as the menu and the window read it.
    GaugeState state{file};
    GaugeController form{p.Parts(), "Dialvane", file, state, {}, [this](int format, double scale) {
                             drawnFaces.emplace_back(format, scale);
                             const Point size = GeometryAt(format, scale).face;
                             PixelBuffer face(size.X, size.Y);
                             face.Fill({255, 255, 255, 0});
                             return face;
                         }};
    bool started = false;
};

}  // namespace testing
}  // namespace dialvane
