#pragma once
// Antialiased lines into the renderer's pixel buffer, after Xiaolin Wu.

#include "types/pixmap.h"

namespace dialvane {

// Blends a line from (AX1, AY1) to (AX2, AY2), coordinates in pixels with pixel
// centres on whole numbers, into Pixmap in LineColor ($00BBGGRR), each pixel
// by how close the line passes to it. Pixels outside clipWidth x clipHeight
// (the face) are skipped; alpha bytes are kept. Puts the thread's
// floating-point environment to its default (exceptions masked, round to
// nearest) and leaves it so. Allocates nothing.
void DrawAntialisedLineOnPixmap(PixelBuffer& Pixmap, double AX1, double AY1, double AX2, double AY2,
                                PackedColor LineColor, int clipWidth, int clipHeight);

}  // namespace dialvane
