// The percentage figures drawn with GDI.

#include "win32/gdi_figure.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <stdexcept>

#include "win32/utf8.h"

namespace dialvane {
namespace {

// A frame writes two figures; making the font and the bitmap is most of the
// cost of one, so the memory DC, one font per point size and the last cell's
// bitmap are made once and kept for the whole run (UI thread only).
class FigureSurface {
  public:
    // Selects the font and a 32-bit top-down bitmap of the cell's size into
    // the DC and returns the bitmap's pixels.
    uint8_t* Prepare(int width, int height, int pixelSize) {
        if (!dc_) dc_ = CreateCompatibleDC(nullptr);
        if (!dc_) throw std::runtime_error("Cannot prepare the figure font.");
        if (width != width_ || height != height_) MakeBitmap(width, height);
        SelectObject(dc_, bitmap_);
        SelectObject(dc_, Font(pixelSize));
        return bits_;
    }
    HDC Dc() const { return dc_; }

  private:
    void MakeBitmap(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down, like PixelBuffer
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) throw std::runtime_error("Cannot create the figure bitmap.");
        SelectObject(dc_, bitmap);  // the old one may be selected: release it first
        if (bitmap_) DeleteObject(bitmap_);
        bitmap_ = bitmap;
        bits_ = static_cast<uint8_t*>(bits);
        width_ = width;
        height_ = height;
    }

    HFONT Font(int pixelSize) {
        HFONT& font = fonts_[pixelSize];
        // A pixel height, not points: the cells are sized in device pixels,
        // so the figures must not grow again with the display's dpi.
        if (!font) {
            font = CreateFontW(-pixelSize, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                               DEFAULT_PITCH | FF_SWISS, L"Arial");
        }
        if (!font) throw std::runtime_error("Cannot prepare the figure font.");
        return font;
    }

    HDC dc_ = nullptr;
    std::map<int, HFONT> fonts_;
    HBITMAP bitmap_ = nullptr;
    uint8_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

void GdiFigureFont::DrawFigure(PixelBuffer& cell, const std::string& text, int pixelSize) {
    const int width = cell.Width();
    const int height = cell.Height();
    if (width <= 0 || height <= 0) return;

    static FigureSurface surface;
    uint8_t* pixels = surface.Prepare(width, height, pixelSize);
    HDC dc = surface.Dc();
    // The text goes onto what the cell holds (black, as the renderer clears
    // it), so antialiased edges blend with that.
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
            cell[y][x] = Pixel{p[0], p[1], p[2], cell[y][x].A};
        }
    }
}

}  // namespace dialvane
