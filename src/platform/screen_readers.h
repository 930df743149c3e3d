#pragma once
// The dials as assistive technology meets them: inside the main window, one
// read-only progress bar per dial (0 to 100), named, carrying the figure the
// dial shows and standing on the dial's rectangle. The core decides what is
// announced and when; a platform keeps the latest dials for a reader's next
// question, answers only while a reader listens, and offers nothing of a
// hidden main window.

#include <cstdint>
#include <span>
#include <string_view>

#include "types/point.h"

namespace dialvane {

struct DialForReaders {
    std::string_view name;  // "Processor load"; lives as long as the program
    int32_t figure = 0;     // the percent drawn on the dial, 0 to 100
    Rect area;              // the dial's rectangle in the main window's pixels
    friend bool operator==(const DialForReaders&, const DialForReaders&) = default;
};

class ScreenReaders {
  public:
    virtual ~ScreenReaders() = default;

    // The dials after a frame, in the order readers get them. Called for
    // every frame: keeping them must cost next to nothing.
    virtual void SetDials(std::span<const DialForReaders> dials) = 0;
    // Tells listening readers that the figure of dial `index` (in the order
    // of SetDials) changed; a platform with no reader listening does nothing.
    virtual void AnnounceFigure(int index) = 0;
};

}  // namespace dialvane
