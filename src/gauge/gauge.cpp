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

const TPixmap& Gauge::FaceAtScale(int picSize) {
    const int format = picSize == 0 ? 0 : 1;
    const TPixmap& carried = format == 0 ? cpicSmall : cpicBig;
    const int32_t units = ScaleUnits(Scale);
    if (units == ScaleSteps || !drawFace_) return carried;
    DrawnFace& drawn = drawn_[format];
    if (drawn.units != units) {
        drawn.face = drawFace_(format, double(units) / ScaleSteps);
        drawn.units = units;
    }
    return drawn.face;
}

TPoint Gauge::DefaultLocation() const {
    return DefaultLocationAt(screen_.PrimaryWorkArea(), GeometryAtScale());
}

TPoint Gauge::Pos() const {
    return windows_.WindowPos(MainWindow);
}

TPoint Gauge::Snapped(TPoint pos) const {
    const TRect rect = WindowRectWithin(pos.X, pos.Y, WindowWidth(), WindowHeight());
    return SnapToWorkArea(rect, screen_.WorkAreaOf(rect), GeometryAtScale().snapBuffer);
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
    const TPoint kept = KeepInReach(cpic, w, h, left, top, area, GeometryAtScale().grabSize);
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

double Gauge::ScaleWhereStored() const {
    const TPoint stored = settings.CurrentLocation;
    if (StandsForDefault(stored)) {
        const TRect work = screen_.PrimaryWorkArea();
        return screen_.ScaleOf({work.Right - 1, work.Top, work.Right, work.Top + 1});
    }
    const TPoint size = FaceSize[0] + TPoint{WindowMargin, WindowMargin};
    return screen_.ScaleOf(WindowRectWithin(stored.X, stored.Y, size.X, size.Y));
}

double Gauge::ScaleWhereShown() const {
    const TPoint pos = Pos();
    return screen_.ScaleOf(WindowRectWithin(pos.X, pos.Y, WindowWidth(), WindowHeight()));
}

TPoint Gauge::StoredAtScale(double scale) const {
    const TPoint stored = settings.CurrentLocation;
    if (StandsForDefault(stored)) return stored;
    const TPoint hub = Pos() + GeometryAtScale().img.CPUCenter;
    return hub - GeometryAt(settings.PicSize, scale).img.CPUCenter -
           DeltaPosAt(settings.PicSize, scale);
}

bool Gauge::WindowAtDefaultLocation() const {
    return Pos() == DefaultLocation();
}

bool Gauge::AtDefaultLocation() const {
    return StandsForDefault(settings.CurrentLocation) || WindowAtDefaultLocation();
}

Placement Gauge::Set_PicSize() {
    windows_.SetDialVisible(false);
    application_.ProcessMessages();

    // Any format other than 0 is the large one: there are only two faces.
    cpic = FaceAtScale(settings.PicSize);
    if (!drawFace_) Scale = 1.0;  // no faces but the carried ones
    DeltaPos = DeltaPosAt(settings.PicSize, Scale);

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
