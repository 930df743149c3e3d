#pragma once
// The two dial faces and the program icon, drawn from code.

#include <cstdint>
#include <vector>

#include "types/pixmap.h"

namespace facegen {

// picSize 0 small (138 x 105), 1 large (193 x 148).
dialvane::TPixmap DrawFace(int picSize);

// 32 x 32 pixels with straight (not premultiplied) alpha; alpha 0 is clear.
dialvane::TPixmap DrawIcon();

}  // namespace facegen
