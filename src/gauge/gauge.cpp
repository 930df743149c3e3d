#include "gauge/gauge.h"

#include "gauge/bmp.h"
#include "platform/platform.h"

namespace dialvane {

void Gauge::LoadFaces() {
    cpicBig = DecodeBmp(platform_.FaceBitmap(FaceFormat::Large));
    cpicSmall = DecodeBmp(platform_.FaceBitmap(FaceFormat::Small));
}

TPoint Gauge::DefaultLocation() const {
    return dialvane::DefaultLocation(platform_.FullScreenWidth(), cpic.Width());
}

void Gauge::Set_PicSize() {
    platform_.SetDialVisible(false);
    platform_.ProcessMessages();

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
    platform_.MoveWindow(MainWindow, pos.X, pos.Y);
    platform_.ResizeWindow(MainWindow, cpic.Width() + WindowMargin, cpic.Height() + WindowMargin);

    platform_.SetDialVisible(true);
    pixmap.SetSize(cpic.Width(), cpic.Height());
}

}  // namespace dialvane
