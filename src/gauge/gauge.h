#pragma once
// The gauge's format, location and images, the switch between formats and
// the moves of the gauge window.

#include <cstdint>
#include <optional>

#include "gauge/geometry.h"
#include "gauge/scaled_geometry.h"
#include "types/pixmap.h"
#include "types/point.h"
#include "types/settings.h"

namespace dialvane {

class Application;
class GaugeWindows;
class Resources;
class Screen;

// Where a placement left the gauge.
struct Placement {
    // The stored location that the gauge now stands for, when it had to be
    // brought into reach (the caller keeps and saves it).
    std::optional<TPoint> kept;
    bool atDefault = false;  // the window stands where the default location puts it
};

class Gauge {
  public:
    // Reads the format and the stored location from `settings`, which its
    // owner keeps (and alone writes) for the whole run.
    Gauge(const Settings& settings, Resources& resources, Screen& screen, GaugeWindows& windows,
          Application& application)
        : settings(settings),
          resources_(resources),
          screen_(screen),
          windows_(windows),
          application_(application) {}

    const Settings& settings;
    TPoint DeltaPos;  // stored location -> window's top-left in this format

    TPixmap cpicSmall;  // the two faces, 32 bits per pixel
    TPixmap cpicBig;
    TPixmap cpic;    // the current format's clean face
    TPixmap pixmap;  // the renderer's working buffer

    // Decodes both faces that the program carries.
    void LoadFaces();
    // Applies the format: face, position (PlaceFromStored), window size, dial
    // image and pixel buffer.
    Placement Set_PicSize();
    // Moves the window to where the stored location puts it: the default
    // location when the stored one stands for it, else the stored location
    // plus DeltaPos. Where that would show no grabbable part of the dial, the
    // window goes into the nearest work area instead, and the stored
    // location of that place is returned.
    std::optional<TPoint> PlaceFromStored();
    // Whether the window stands where the default location puts it, edge
    // snapping included.
    bool AtDefaultLocation() const;
    // Top-right corner of the primary work area for the current face, fresh
    // at every call.
    TPoint DefaultLocation() const;
    const ImgData& Geometry() const { return ImgSize[settings.PicSize == 0 ? 0 : 1]; }

    // The display scale the dial is drawn at. The renderer follows it (cpic
    // and pixmap must then be faces of that scale); the window, the faces and
    // the placement are still those of scale 1.
    double Scale = 1.0;
    ScaledGeometry GeometryAtScale() const { return GeometryAt(settings.PicSize, Scale); }

    // Moves the gauge window's top-left to `pos`, snapped to the edges of the
    // work area that holds it at its present size.
    void MoveTo(TPoint pos);
    // Where MoveTo(`pos`) puts the window's top-left.
    TPoint Snapped(TPoint pos) const;
    TPoint Pos() const;
    // The window is 12 pixels wider and taller than the face.
    int WindowWidth() const { return cpic.Width() + WindowMargin; }
    int WindowHeight() const { return cpic.Height() + WindowMargin; }

  private:
    Resources& resources_;
    Screen& screen_;
    GaugeWindows& windows_;
    Application& application_;
};

}  // namespace dialvane
