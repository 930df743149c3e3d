// What drawing a dial face costs at a display scale, for the choice between
// drawing the faces in the program and shipping pictures of them.

#include <benchmark/benchmark.h>

#include "art/faces.h"

namespace dialvane {
namespace {

// Arguments: format, scale in percent.
void BM_DrawFace(benchmark::State& state) {
    const int format = int(state.range(0));
    const double scale = double(state.range(1)) / 100;
    for (auto _ : state) {
        PixelBuffer face = DrawFace(format, scale);
        benchmark::DoNotOptimize(face[0][0]);
    }
}
BENCHMARK(BM_DrawFace)
    ->ArgNames({"format", "percent"})
    ->ArgsProduct({{0, 1}, {100, 200, 300}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dialvane
