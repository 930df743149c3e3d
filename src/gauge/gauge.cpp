#include "gauge/gauge.h"

#include "gauge/bmp.h"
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

void Gauge::Set_PicSize() {
    windows_.SetDialVisible(false);
    application_.ProcessMessages();

    // Any format other than 0 is the large one: there are only two faces.
    if (PicSize == 0) {
        cpic = cpicSmall;
    } else {
        cpic = cpicBig;
    }
    DeltaPos = DeltaPosFor(PicSize);

    TPoint pos = CurrentLocation + DeltaPos;
    DefaultLocationFlag = false;
    if (CurrentLocation.X + CurrentLocation.Y == 0) {
        pos = DefaultLocation();
        DefaultLocationFlag = true;
    }
    windows_.MoveWindow(MainWindow, pos.X, pos.Y);
    windows_.ResizeWindow(MainWindow, cpic.Width() + WindowMargin, cpic.Height() + WindowMargin);

    windows_.SetDialVisible(true);
    pixmap.SetSize(cpic.Width(), cpic.Height());
}

}  // namespace dialvane
