// The gauge's formats, location and images, and the moves of its window.

#include "gauge/gauge.h"

#include <utility>

#include "gauge/bmp.h"
#include "gauge/reach.h"
#include "gauge/snapping.h"
#include "platform/application.h"
#include "platform/gauge_windows.h"
#include "platform/resources.h"
#include "platform/screen.h"

namespace dialvane {

// At scale 1 ApplyFormat copies one of these pictures and sizes the window from it, so both must
// be decoded first.
void Gauge::LoadFaces() {
    largeFace_ = DecodeBmp(resources_.FaceBitmap(FaceFormat::Large));
    smallFace_ = DecodeBmp(resources_.FaceBitmap(FaceFormat::Small));
}

// WindowWidth() and WindowHeight() follow the new face at once, but the window itself is not
// resized here.
void Gauge::UseFace(PixelBuffer face) {
    face_ = std::move(face);
    pixmap_.SetSize(face_.Width(), face_.Height());
}

// Compares scales in whole steps of 1 / ScaleSteps, so a face is redrawn only when the step
// changes. Each format has its own slot, so switching back and forth reuses both drawings.
const PixelBuffer& Gauge::FaceAtScale(int asked) {
    const int format = asked == 0 ? 0 : 1;
    const PixelBuffer& carried = format == 0 ? smallFace_ : largeFace_;
    const int32_t units = ScaleUnits(scale_);
    if (units == ScaleSteps || !drawFace_) return carried;
    DrawnFace& drawn = drawn_[format];
    if (drawn.units != units) {
        drawn.face = drawFace_(format, double(units) / ScaleSteps);
        drawn.units = units;
    }
    return drawn.face;
}

Point Gauge::DefaultLocation() const {
    return DefaultLocationAt(screen_.PrimaryWorkArea(), GeometryAtScale());
}

Point Gauge::Pos() const {
    return windows_.WindowPos(MainWindow);
}

Point Gauge::Snapped(Point pos) const {
    const Rect rect = WindowRectWithin(pos.X, pos.Y, WindowWidth(), WindowHeight());
    return SnapToWorkArea(rect, screen_.WorkAreaOf(rect), GeometryAtScale().snapBuffer);
}

void Gauge::MoveTo(Point pos) {
    const Point snapped = Snapped(pos);
    windows_.MoveWindow(MainWindow, snapped.X, snapped.Y);
}

std::optional<Point> Gauge::PlaceFromStored() {
    const Point stored = settings.Location;
    // Added in 64 bits so extreme stored values cannot overflow: with an offset of (-15, -28), a
    // stored (100, 200) puts the window at (85, 172).
    int64_t left = int64_t(stored.X) + formatOffset_.X;
    int64_t top = int64_t(stored.Y) + formatOffset_.Y;
    if (StandsForDefault(stored)) {
        const Point d = DefaultLocation();
        left = d.X;
        top = d.Y;
    }
    const int w = WindowWidth();
    const int h = WindowHeight();
    const Rect area = screen_.WorkAreaOf(WindowRectWithin(left, top, w, h));
    const Point kept = KeepInReach(face_, w, h, left, top, area, GeometryAtScale().grabSize);
    MoveTo(kept);
    // Compared before snapping, so a snap alone never changes the stored location.
    if (kept.X == left && kept.Y == top) return std::nullopt;
    // Brought into reach: the place shown is the one kept. A place that
    // would read back as the default location is the default location.
    Point corrected = Pos() - formatOffset_;
    // For example, a window at (-45, 2) less an offset of (-15, -28) gives (-30, 30), which adds
    // up to 0.
    if (StandsForDefault(corrected)) {
        MoveTo(DefaultLocation());
        corrected = {};
    }
    return corrected;
}

double Gauge::ScaleWhereStored() const {
    const Point stored = settings.Location;
    if (StandsForDefault(stored)) {
        const Rect work = screen_.PrimaryWorkArea();
        // The work area's top-right pixel is enough, and needs no window size, which would itself
        // depend on the scale.
        return screen_.ScaleOf({work.Right - 1, work.Top, work.Right, work.Top + 1});
    }
    // Stored locations are in small-format terms, so this takes that window at scale 1, 150 by
    // 117, whatever is shown now.
    const Point size = FaceSize[0] + Point{WindowMargin, WindowMargin};
    return screen_.ScaleOf(WindowRectWithin(stored.X, stored.Y, size.X, size.Y));
}

double Gauge::ScaleWhereShown() const {
    const Point pos = Pos();
    return screen_.ScaleOf(WindowRectWithin(pos.X, pos.Y, WindowWidth(), WindowHeight()));
}

// Call before SetScale: the hub's screen pixel is found with the scale still in effect. Taking off
// the new hub gives the new top-left, and taking off the new offset gives the stored location.
Point Gauge::StoredAtScale(double scale) const {
    const Point stored = settings.Location;
    if (StandsForDefault(stored)) return stored;
    const Point hub = Pos() + GeometryAtScale().img.dials[ProcessorDial].hub;
    return hub - GeometryAt(settings.Format, scale).img.dials[ProcessorDial].hub -
           FormatOffsetAt(settings.Format, scale);
}

bool Gauge::WindowAtDefaultLocation() const {
    return Pos() == DefaultLocation();
}

bool Gauge::AtDefaultLocation() const {
    return StandsForDefault(settings.Location) || WindowAtDefaultLocation();
}

Placement Gauge::ApplyFormat() {
    windows_.SetDialVisible(false);
    application_.ProcessMessages();

    // Any format other than 0 is the large one: there are only two faces.
    face_ = FaceAtScale(settings.Format);
    // Must come before the offset and the placement, which both use the scale.
    if (!drawFace_) scale_ = 1.0;  // no faces but the carried ones
    formatOffset_ = FormatOffsetAt(settings.Format, scale_);

    // Placed at the window's new size, the one it is seen at.
    Placement placed;
    placed.kept = PlaceFromStored();
    windows_.ResizeWindow(MainWindow, WindowWidth(), WindowHeight());

    windows_.SetDialVisible(true);
    pixmap_.SetSize(face_.Width(), face_.Height());
    // The settings still hold the old location when `kept` is set, so here the window's own
    // position can show that it went to the default.
    placed.atDefault = AtDefaultLocation();
    return placed;
}

}  // namespace dialvane
