#pragma once
// The gauge's format, location and images, and the switch between formats.

#include <cstdint>

#include "gauge/geometry.h"
#include "types/pixmap.h"
#include "types/point.h"

namespace dialvane {

class Application;
class GaugeWindows;
class Resources;
class Screen;

class Gauge {
  public:
    Gauge(Resources& resources, Screen& screen, GaugeWindows& windows, Application& application)
        : resources_(resources), screen_(screen), windows_(windows), application_(application) {}

    int32_t PicSize = 0;               // 0 small, 1 large
    TPoint CurrentLocation;            // small-format top-left; X + Y = 0 stands for the default
    TPoint DeltaPos;                   // stored location -> window's top-left in this format
    bool DefaultLocationFlag = false;  // mark of the "Default location" entry

    TPixmap cpicSmall;  // the two faces, 32 bits per pixel
    TPixmap cpicBig;
    TPixmap cpic;    // the current format's clean face
    TPixmap pixmap;  // the renderer's working buffer

    // Decodes both faces that the program carries.
    void LoadFaces();
    // Applies PicSize: face, position, window size, dial image and pixel buffer.
    void Set_PicSize();
    // Top-right corner of the screen for the current face, fresh at every call.
    TPoint DefaultLocation() const;
    const ImgData& Geometry() const { return ImgSize[PicSize == 0 ? 0 : 1]; }

  private:
    Resources& resources_;
    Screen& screen_;
    GaugeWindows& windows_;
    Application& application_;
};

}  // namespace dialvane
