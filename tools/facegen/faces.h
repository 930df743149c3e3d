#pragma once
// The two dial faces and the program icon, drawn from code.

#include <cstdint>
#include <vector>

#include "types/pixmap.h"

namespace facegen {

// picSize 0 small (138 x 105), 1 large (193 x 148).
dialvane::TPixmap DrawFace(int picSize);

// The program icon, `size` x `size` pixels, with straight (not
// premultiplied) alpha; alpha 0 is clear. Drawn for each size, not scaled
// from another picture; 16, 20, 24, 32 and 48 are the pictures of the
// program's .ico.
dialvane::TPixmap DrawIcon(int size = 32);

}  // namespace facegen
