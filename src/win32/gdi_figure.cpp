#include "win32/gdi_figure.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

#include "win32/utf8.h"

namespace dialvane::win32 {
namespace {

// Selects an object into a device context for one scope.
class Selected {
  public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

void DrawFigureGdi(TPixmap& cell, const std::string& text, int pointSize) {
    const int width = cell.Width();
    const int height = cell.Height();
    if (width <= 0 || height <= 0) return;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, like TPixmap
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) throw std::runtime_error("Cannot create the figure bitmap.");
    HDC dc = CreateCompatibleDC(nullptr);
    // Pixel sizes at a fixed 96 dpi: the cells are sized in pixels, so the
    // figures must not grow with the user's display scaling.
    HFONT font = CreateFontW(-MulDiv(pointSize, 96, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    if (!dc || !font) {
        if (font) DeleteObject(font);
        if (dc) DeleteDC(dc);
        DeleteObject(bitmap);
        throw std::runtime_error("Cannot prepare the figure font.");
    }
    {
        Selected selectedBitmap(dc, bitmap);
        Selected selectedFont(dc, font);
        // The text goes onto what the cell holds (black, as the renderer
        // clears it), so antialiased edges blend with that.
        auto* pixels = static_cast<uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            std::memcpy(pixels + std::size_t(y) * std::size_t(width) * 4, cell[y],
                        std::size_t(width) * 4);
        }
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        const std::wstring wide = Widen(text);
        TextOutW(dc, 0, 0, wide.c_str(), int(wide.size()));
        GdiFlush();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = pixels + (std::size_t(y) * std::size_t(width) + x) * 4;
                // GDI may clear the fourth byte where it writes; it has no
                // meaning on screen, so the cell keeps its own.
                cell[y][x] = TRGB32{p[0], p[1], p[2], cell[y][x].A};
            }
        }
    }
    DeleteObject(font);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

}  // namespace dialvane::win32
