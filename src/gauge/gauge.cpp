#include "gauge/gauge.h"

#include "gauge/bmp.h"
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
    return dialvane::DefaultLocation(screen_.FullScreenWidth(), cpic.Width());
}

TPoint Gauge::Pos() const {
    return windows_.WindowPos(MainWindow);
}

TPoint Gauge::Snapped(TPoint pos) const {
    const TRect rect{pos.X, pos.Y, pos.X + WindowWidth(), pos.Y + WindowHeight()};
    return SnapToWorkArea(rect, screen_.WorkAreaOf(rect));
}

void Gauge::MoveTo(TPoint pos) {
    const TPoint snapped = Snapped(pos);
    windows_.MoveWindow(MainWindow, snapped.X, snapped.Y);
}

bool Gauge::Set_PicSize() {
    windows_.SetDialVisible(false);
    application_.ProcessMessages();

    // Any format other than 0 is the large one: there are only two faces.
    if (settings.PicSize == 0) {
        cpic = cpicSmall;
    } else {
        cpic = cpicBig;
    }
    DeltaPos = DeltaPosFor(settings.PicSize);

    const TPoint& stored = settings.CurrentLocation;
    TPoint pos = stored + DeltaPos;
    bool atDefault = false;
    if (stored.X + stored.Y == 0) {
        pos = DefaultLocation();
        atDefault = true;
    }
    // Snapped against the window's new size, the one it is seen at.
    MoveTo(pos);
    windows_.ResizeWindow(MainWindow, WindowWidth(), WindowHeight());

    windows_.SetDialVisible(true);
    pixmap.SetSize(cpic.Width(), cpic.Height());
    return atDefault;
}

}  // namespace dialvane
