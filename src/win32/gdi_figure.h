#pragma once
#include <string>

#include "types/pixmap.h"

namespace dialvane::win32 {

// Writes `text` at (0, 0) into the cell with GDI: white bold "Arial" on black,
// grayscale antialiasing (never ClearType), clipped to the cell.
void DrawFigureGdi(TPixmap& cell, const std::string& text, int pointSize);

}  // namespace dialvane::win32
