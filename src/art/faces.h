#pragma once
// The two dial faces and the program icon, drawn from code.

#include <cstdint>
#include <vector>

#include "types/pixmap.h"

namespace dialvane {

// format 0 small (138 x 105), 1 large (193 x 148), at `scale` times that
// size: the size, hubs and text cells of GeometryAt(format, scale), every
// other part of the artwork scaled about its dial's hub. At scale 1 the
// pictures are the ones under resources/.
PixelBuffer DrawFace(int format, double scale = 1.0);

// The program icon, `size` x `size` pixels, with straight (not
// premultiplied) alpha; alpha 0 is clear. Drawn for each size, not scaled
// from another picture; 16, 20, 24, 32 and 48 are the pictures of the
// program's .ico.
PixelBuffer DrawIcon(int size = 32);

}  // namespace dialvane
