// Frame and line costs of the gauge renderer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "fake/fake_platform.h"
#include "gauge/geometry.h"
#include "gauge/lines.h"
#include "gauge/renderer.h"

namespace dialvane {
namespace {

// Cheap white blocks, so the figures cost what the combining costs.
class BlockFont : public FigureFont {
  public:
    void DrawFigure(PixelBuffer& cell, const std::string& text, int) override {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            for (int y = 0; y < 6 && y < cell.Height(); ++y)
                for (int x = int(i) * 6; x < int(i) * 6 + 5 && x < cell.Width(); ++x)
                    cell[y][x] = Pixel{255, 255, 255, 0};
        }
    }
};

// A plain face of the format's size, so the figures do not depend on artwork.
void RenderFrames(benchmark::State& state, int format, bool smooth) {
    testing::FakePlatform platform;
    Settings settings;
    settings.Format = format;
    settings.SmoothPointing = smooth;
    Gauge gauge(settings, platform, platform, platform, platform);
    const Point size = FaceSize[format];
    gauge.UseFace(PixelBuffer(size.X, size.Y, Pixel{200, 200, 200, 0}));
    BlockFont font;
    int64_t checksum = 0;
    Renderer renderer(gauge, font,
                      [&](const PixelBuffer& f) { checksum += f[size.Y / 2][size.X / 2].R; });
    int32_t value = 0;
    for (auto _ : state) {
        renderer.DrawFrame({value, 100 - value});
        value = (value + 7) % 101;
    }
    benchmark::DoNotOptimize(checksum);
}

void BM_FrameSmall(benchmark::State& s) {
    RenderFrames(s, 0, s.range(0) != 0);
}
void BM_FrameLarge(benchmark::State& s) {
    RenderFrames(s, 1, s.range(0) != 0);
}
BENCHMARK(BM_FrameSmall)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLarge)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One line as long as the large processor needle's straight part plus tip.
void BM_NeedleLine(benchmark::State& state) {
    const Point size = FaceSize[1];
    PixelBuffer pm(size.X, size.Y);
    pm.Fill(Pixel{200, 200, 200, 0});
    const double angle = 1.3;
    const double x1 = 67 + 16 * std::cos(angle), y1 = 81 + 16 * std::sin(angle);
    const double len = FormatGeometries[1].dials[ProcessorDial].needleLength + 20;
    for (auto _ : state) {
        DrawAntialisedLineOnPixmap(pm, x1, y1, x1 + len * std::cos(angle),
                                   y1 + len * std::sin(angle), RGBColor(213, 26, 26), size.X,
                                   size.Y);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NeedleLine);

}  // namespace
}  // namespace dialvane
