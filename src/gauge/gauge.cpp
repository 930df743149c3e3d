// The gauge's formats, location and images, and the moves of its window.

#include "gauge/gauge.h"

#include "gauge/bmp.h"
#include "gauge/reach.h"
#include "gauge/snapping.h"
#include "platform/application.h"
#include "platform/gauge_windows.h"
#include "platform/resources.h"
#include "platform/screen.h"

namespace dialvane {

void Gauge::LoadFaces() {
    cpicBig = DecodeBmp(resources_.FaceBitmap(FaceFormat::Large));
    cpicSmall = DecodeBmp(resources_.FaceBitmap(FaceFormat::Small));
}

TPoint Gauge::DefaultLocation() const {
    return dialvane::DefaultLocation(screen_.PrimaryWorkArea(), cpic.Width());
}

TPoint Gauge::Pos() const {
    return windows_.WindowPos(MainWindow);
}

TPoint Gauge::Snapped(TPoint pos) const {
    const TRect rect = WindowRectWithin(pos.X, pos.Y, WindowWidth(), WindowHeight());
    return SnapToWorkArea(rect, screen_.WorkAreaOf(rect));
}

void Gauge::MoveTo(TPoint pos) {
    const TPoint snapped = Snapped(pos);
    windows_.MoveWindow(MainWindow, snapped.X, snapped.Y);
}

std::optional<TPoint> Gauge::PlaceFromStored() {
    const TPoint stored = settings.CurrentLocation;
    int64_t left = int64_t(stored.X) + DeltaPos.X;
    int64_t top = int64_t(stored.Y) + DeltaPos.Y;
    if (StandsForDefault(stored)) {
        const TPoint d = DefaultLocation();
        left = d.X;
        top = d.Y;
    }
    const int w = WindowWidth();
    const int h = WindowHeight();
    const TRect area = screen_.WorkAreaOf(WindowRectWithin(left, top, w, h));
    const TPoint kept = KeepInReach(cpic, w, h, left, top, area);
    MoveTo(kept);
    if (kept.X == left && kept.Y == top) return std::nullopt;
    // Brought into reach: the place shown is the one kept. A place that
    // would read back as the default location is the default location.
    TPoint corrected = Pos() - DeltaPos;
    if (StandsForDefault(corrected)) {
        MoveTo(DefaultLocation());
        corrected = {};
    }
    return corrected;
}

bool Gauge::AtDefaultLocation() const {
    return Pos() == Snapped(DefaultLocation());
}

Placement Gauge::Set_PicSize() {
    windows_.SetDialVisible(false);
    application_.ProcessMessages();

    // Any format other than 0 is the large one: there are only two faces.
    if (settings.PicSize == 0) {
        cpic = cpicSmall;
    } else {
        cpic = cpicBig;
    }
    DeltaPos = DeltaPosFor(settings.PicSize);

    // Placed at the window's new size, the one it is seen at.
    Placement placed;
    placed.kept = PlaceFromStored();
    windows_.ResizeWindow(MainWindow, WindowWidth(), WindowHeight());

    windows_.SetDialVisible(true);
    pixmap.SetSize(cpic.Width(), cpic.Height());
    placed.atDefault = AtDefaultLocation();
    return placed;
}

}  // namespace dialvane
