// The shadow windows around the gauge: pictures, places, visibility and alpha.

#include "motion/shadows.h"

#include <string>
#include <vector>

#include "gauge/gauge.h"
#include "motion/alpha.h"
#include "motion/shade_picture.h"

namespace dialvane {

void Shadows::CreateShadowWindows() {
    for (int i = 0; i < ShadowCount; ++i) {
        // The alpha falls from 70 for shadow 0 to 10 for shadow 6, so the wider rings are fainter.
        // These values go to the windows only; alphas_ stays zero until ApplyStep fills it.
        windows_.CreateShadowWindow(ShadowWindow(i), "SF" + std::to_string(i));
        windows_.SetWindowAlpha(ShadowWindow(i), uint8_t(70 - 10 * i));
    }
}

int Shadows::InUse() const {
    // Any Format other than 0 selects the second geometry.
    return FormatGeometries[gauge_.settings.Format == 0 ? 0 : 1].Shades;
}

Point Shadows::Offset() const {
    const int offset = gauge_.GeometryAtScale().shadowOffset;
    return {offset, offset};
}

void Shadows::PlaceShadows(bool gaugeShown) {
    const Point main = gauge_.Pos();
    const int shades = InUse();
    // Runs over all seven windows, not just those in use: a switch from seven shades to three must
    // hide windows 3 to 6, which the loops bounded by InUse() no longer reach.
    for (int i = 0; i < ShadowCount; ++i) {
        const WindowId w = ShadowWindow(i);
        const Point at = main - Offset();
        windows_.MoveWindow(w, at.X, at.Y);
        windows_.ResizeWindow(w, gauge_.WindowWidth(), gauge_.WindowHeight());
        // The picture first, so a window never shows its old ring.
        windows_.SetWindowPicture(w, ShadePicture(gauge_.GeometryAtScale(), i));
        // A hidden gauge casts no shadow, also after a format switch.
        windows_.SetWindowVisible(w, gaugeShown && i < shades);
    }
    MoveShadows();
}

void Shadows::MoveShadows() {
    const Point at = gauge_.Pos() - Offset();
    for (int i = 0; i < InUse(); ++i) windows_.MoveWindow(ShadowWindow(i), at.X, at.Y);
}

void Shadows::MoveTogether(Point pos) {
    // The shadows follow the snapped position, not the requested one. With an offset of 5, a gauge
    // snapped to (100, 200) puts them at (95, 195).
    const Point main = gauge_.Snapped(pos);
    const Point shade = main - Offset();
    std::vector<WindowPlace> places{{MainWindow, main}};
    for (int i = 0; i < InUse(); ++i) places.push_back({ShadowWindow(i), shade});
    windows_.MoveWindows(places);
}

void Shadows::SetVisible(bool visible) {
    for (int i = 0; i < InUse(); ++i) windows_.SetWindowVisible(ShadowWindow(i), visible);
}

void Shadows::SetTopmost(bool topmost) {
    for (int i = 0; i < InUse(); ++i) windows_.SetWindowTopmost(ShadowWindow(i), topmost);
}

void Shadows::ApplyStep(int step) {
    // Windows not in use get their alpha too, because PlaceShadows may show them later without
    // setting it.
    for (int j = 0; j < ShadowCount; ++j) {
        alphas_[j] = ShadowAlpha(j, step);
        windows_.SetWindowAlpha(ShadowWindow(j), alphas_[j]);
    }
}

}  // namespace dialvane
