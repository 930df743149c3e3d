// Cost of drawing the shadow halo: the seven pictures of a format, and the
// whole PlaceShadows with its window calls, as a format switch runs it.

#include <benchmark/benchmark.h>

#include "fake/fake_platform.h"
#include "gauge/gauge.h"
#include "gauge/geometry.h"
#include "motion/shade_picture.h"
#include "motion/shadows.h"

namespace dialvane {
namespace {

void BM_ShadePictures(benchmark::State& state) {
    const int f = int(state.range(0));
    int64_t band = 0;
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            const PixelBuffer pic =
                ShadePicture(FormatGeometries[f], FaceSize[f].X, FaceSize[f].Y, i);
            band += pic[pic.Height() / 2][10].R;
        }
    }
    benchmark::DoNotOptimize(band);
}
BENCHMARK(BM_ShadePictures)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SetShade(benchmark::State& state) {
    const int f = int(state.range(0));
    testing::FakePlatform platform;
    Settings settings;
    settings.Format = f;
    Gauge gauge(settings, platform, platform, platform, platform);
    gauge.UseFace(PixelBuffer(FaceSize[f].X, FaceSize[f].Y));
    Shadows shadows(gauge, platform);
    shadows.CreateShadowWindows();
    for (auto _ : state) {
        shadows.PlaceShadows(true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetShade)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dialvane
