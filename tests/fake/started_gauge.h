#pragma once
// A gauge brought up against the scripted platform with plain faces, for the
// tests of what a person does with it: menu, tray, dragging, fades.

#include <string>
#include <utility>
#include <vector>

#include "fake/fake_platform.h"
#include "gauge/bmp.h"
#include "gauge/geometry.h"
#include "gauge/scaled_geometry.h"
#include "shell/gauge_controller.h"

namespace dialvane::testing {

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
    // Opens the submenu of `item` and chooses sub-item `sub`, as a person does.
    void Choose(int item, int sub) {
        form.ItemChosen(item);
        form.SubItemChosen(item, sub);
    }

    FakePlatform p;
    // The faces drawn above 100 %: format and scale, in order. They are
    // plain too, of the size of their scale.
    std::vector<std::pair<int, double>> drawnFaces;
    GaugeController form{p.Parts(), "Dialvane", [this](int format, double scale) {
                             drawnFaces.emplace_back(format, scale);
                             const Point size = GeometryAt(format, scale).face;
                             PixelBuffer face(size.X, size.Y);
                             face.Fill({255, 255, 255, 0});
                             return face;
                         }};
    bool started = false;
};

}  // namespace dialvane::testing
