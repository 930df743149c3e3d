// Frame and line costs of the gauge renderer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "fake/fake_platform.h"
#include "gauge/geometry.h"
#include "gauge/lines.h"
#include "gauge/scaler.h"

namespace dialvane {
namespace {

// Cheap white blocks, so the figures cost what the combining costs.
class BlockFont : public FigureFont {
  public:
    void DrawFigure(TPixmap& cell, const std::string& text, int) override {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            for (int y = 0; y < 6 && y < cell.Height(); ++y)
                for (int x = int(i) * 6; x < int(i) * 6 + 5 && x < cell.Width(); ++x)
                    cell[y][x] = TRGB32{255, 255, 255, 0};
        }
    }
};

// A plain face of the format's size, so the figures do not depend on artwork.
void RenderFrames(benchmark::State& state, int picSize, bool smooth) {
    testing::FakePlatform platform;
    Settings settings;
    settings.PicSize = picSize;
    settings.SmoothPointing = smooth;
    Gauge gauge(settings, platform, platform, platform, platform);
    const TPoint size = FaceSize[picSize];
    gauge.cpic.SetSize(size.X, size.Y);
    gauge.cpic.Fill(TRGB32{200, 200, 200, 0});
    gauge.pixmap.SetSize(size.X, size.Y);
    BlockFont font;
    int64_t checksum = 0;
    Renderer renderer(gauge, font,
                      [&](const TPixmap& f) { checksum += f[size.Y / 2][size.X / 2].R; });
    int32_t value = 0;
    for (auto _ : state) {
        renderer.Scaler(value, 100 - value);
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
    const TPoint size = FaceSize[1];
    TPixmap pm(size.X, size.Y);
    pm.Fill(TRGB32{200, 200, 200, 0});
    const double angle = 1.3;
    const double x1 = 67 + 16 * std::cos(angle), y1 = 81 + 16 * std::sin(angle);
    const double len = ImgSize[1].CPUPointer + 20;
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
