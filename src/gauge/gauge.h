#pragma once
// The gauge's format, location and images, the switch between formats and
// the moves of the gauge window.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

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
    std::optional<Point> kept;
    bool atDefault = false;  // the window stands where the default location puts it
};

// Draws the face of format `format` at a display scale (the artwork's DrawFace).
using FaceDrawer = std::function<PixelBuffer(int format, double scale)>;

class Gauge {
  public:
    // Reads the format and the stored location from `settings`, which its
    // owner keeps (and alone writes) for the whole run. `drawFace` draws the
    // faces at any scale but 1 (at 1 the program's own pictures are shown);
    // without it the gauge keeps to scale 1.
    Gauge(const Settings& settings, Resources& resources, Screen& screen, GaugeWindows& windows,
          Application& application, FaceDrawer drawFace = {})
        : settings(settings),
          resources_(resources),
          screen_(screen),
          windows_(windows),
          application_(application),
          drawFace_(std::move(drawFace)) {}

    const Settings& settings;
    // Stored location -> window's top-left in this format.
    Point FormatOffset() const { return formatOffset_; }

    // The current format's clean face at the current scale.
    const PixelBuffer& Face() const { return face_; }
    // The renderer's working buffer, as the last frame left it.
    const PixelBuffer& Pixmap() const { return pixmap_; }
    // The working buffer reset to the clean face, for the renderer to draw on.
    PixelBuffer& CleanFrame() {
        pixmap_ = face_;
        return pixmap_;
    }
    // Shows `face`, drawn elsewhere, as the current face and sizes the
    // working buffer to it; the format and the scale are left as they are.
    void UseFace(PixelBuffer face);

    // Decodes both faces that the program carries.
    void LoadFaces();
    // Applies the format and the scale: face, position (PlaceFromStored),
    // window size, dial image and pixel buffer.
    Placement ApplyFormat();
    // Moves the window to where the stored location puts it: the default
    // location when the stored one stands for it, else the stored location
    // plus FormatOffset(). Where that would show no grabbable part of the dial, the
    // window goes into the nearest work area instead, and the stored
    // location of that place is returned.
    std::optional<Point> PlaceFromStored();
    // The display scale where the stored location puts the gauge (the
    // primary work area's for the default location).
    double ScaleWhereStored() const;
    // The display scale where the gauge window stands now.
    double ScaleWhereShown() const;
    // The stored location that keeps the processor hub on its screen pixel
    // when the scale becomes `scale`; the default location stays itself.
    Point StoredAtScale(double scale) const;
    // The one rule of the "Default location" mark: the stored location
    // stands for the default location (its X and Y add up to 0), or the
    // window stands exactly where DefaultLocation() puts it. A drop decides
    // by the window alone (the stored location is about to change).
    bool AtDefaultLocation() const;
    bool WindowAtDefaultLocation() const;
    // Top-right corner of the primary work area for the current face, fresh
    // at every call.
    Point DefaultLocation() const;

    // The display scale the gauge is drawn at: face, window, shadows, every
    // pixel constant of placement and motion. ApplyFormat applies a new one;
    // the renderer follows face and pixmap, which must be of this scale.
    double Scale() const { return scale_; }
    // Takes `scale` for the next ApplyFormat; the face stays until then.
    void SetScale(double scale) { scale_ = scale; }
    // The current format's geometry at the current scale.
    ScaledGeometry GeometryAtScale() const { return GeometryAt(settings.Format, scale_); }

    // Moves the gauge window's top-left to `pos`, snapped to the edges of the
    // work area that holds it at its present size.
    void MoveTo(Point pos);
    // Where MoveTo(`pos`) puts the window's top-left.
    Point Snapped(Point pos) const;
    Point Pos() const;
    // The window is 12 pixels (at scale 1) wider and taller than the face.
    int WindowWidth() const { return face_.Width() + GeometryAtScale().windowMargin; }
    int WindowHeight() const { return face_.Height() + GeometryAtScale().windowMargin; }

  private:
    // The face of `format` at the current scale: the program's own at 1,
    // else drawn once and kept while the scale holds.
    const PixelBuffer& FaceAtScale(int format);

    Resources& resources_;
    Screen& screen_;
    GaugeWindows& windows_;
    Application& application_;
    FaceDrawer drawFace_;
    Point formatOffset_;
    double scale_ = 1.0;
    PixelBuffer smallFace_;  // the two faces at scale 1, 32 bits per pixel
    PixelBuffer largeFace_;
    PixelBuffer face_;
    PixelBuffer pixmap_;
    struct DrawnFace {
        int32_t units = 0;  // the scale it was drawn at; 0 none
        PixelBuffer face;
    };
    DrawnFace drawn_[2];  // small, large
};

}  // namespace dialvane
