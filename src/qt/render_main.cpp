// dialvane-render FORMAT CPU MEM OUT.png: one frame of the gauge, drawn as the
// program draws it with smoothing off, saved as a PNG.

#include <QApplication>
#include <QImage>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "gauge/bmp.h"
#include "gauge/gauge.h"
#include "gauge/renderer.h"
#include "qt/qt_figure_font.h"
#include "qt/qt_platform.h"

namespace {

// Returns the exit code for a wrong command line, so that main can return the call itself;
// failures while drawing or saving give 1 instead.
int Usage() {
    std::fputs("usage: dialvane-render small|large CPU MEM OUT.png\n", stderr);
    return 2;
}

// The whole text must be a decimal number: "42" gives 42, while "42%" stops before `end` and
// fails, as do an empty text, "+5" and a number too big for int32_t.
bool ParsePercent(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Usage();
    const std::string_view format = argv[1];
    if (format != "small" && format != "large") return Usage();
    int32_t cpu = 0;
    int32_t mem = 0;
    if (!ParsePercent(argv[2], cpu) || !ParsePercent(argv[3], mem)) return Usage();
    const QString out = QString::fromLocal8Bit(argv[4]);
    if (out.isEmpty()) return Usage();

    // No display needed: fonts and images work on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt picks its platform while QApplication is constructed, so both variables must be set
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);

    try {
        // The platform only stands behind the gauge; no window is shown.
        dialvane::QtPlatform platform;
        dialvane::QtFigureFont font;
        const dialvane::Platform parts = platform.Parts();
        dialvane::Settings settings;
        settings.SmoothPointing = false;
        const bool large = format == "large";
        settings.Format = large ? 1 : 0;
        dialvane::Gauge gauge(settings, parts.resources, parts.screen, parts.windows,
                              parts.application);
        // The face and settings.Format both follow `large`; they must agree.
        gauge.UseFace(dialvane::DecodeBmp(dialvane::CompiledFace(
            large ? dialvane::FaceFormat::Large : dialvane::FaceFormat::Small)));

        dialvane::PixelBuffer frame;
        // The callback copies the pixels into `frame`, which is captured by reference and so must
        // outlive the renderer.
        dialvane::Renderer renderer(
            gauge, font, [&frame](const dialvane::PixelBuffer& shown) { frame = shown; });
        renderer.DrawFrame({cpu, mem});

        // QImage borrows these pixels without copying, so `frame` must stay unchanged until the
        // save. A line takes four bytes a pixel, 400 for a width of 100; RGB32 ignores the fourth,
        // so the PNG is opaque.
        const QImage image(reinterpret_cast<const uchar*>(frame.Data()), frame.Width(),
                           frame.Height(), frame.Width() * 4, QImage::Format_RGB32);
        // A zero width also covers a callback that never ran. Naming the format makes it a PNG
        // whatever the file's extension.
        if (frame.Width() == 0 || !image.save(out, "PNG")) {
            std::fprintf(stderr, "dialvane-render: cannot write %s\n", argv[4]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dialvane-render: %s\n", e.what());
        return 1;
    }
    return 0;
}
