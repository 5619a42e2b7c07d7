// Building window regions from the skin's bitmaps by the key colour.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "skin/bitmap_region.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"

namespace {

void RegionFromBitmap(benchmark::State& state, int bitmapId) {
    SkinBitmap skin;
    if (!LoadSkinBitmap(skin, bitmapId)) {
        state.SkipWithError("bitmap resource missing");
        return;
    }
    int rects = 0;
    for (auto _ : state) {
        const std::optional<QRegion> region =
            MakeRegionFromBitmap(skin.image, kSkinKeyColour, kSkinKeyTolerance);
        rects = region ? region->rectCount() : 0;
        benchmark::DoNotOptimize(rects);
    }
    state.counters["rects"] = rects;
    state.counters["pixels/s"] =
        benchmark::Counter(double(skin.image.width()) * skin.image.height(),
                           benchmark::Counter::kIsIterationInvariantRate);
}

// A worst case: every other pixel cut, so every opaque pixel is its own run.
void RegionFromCheckerboard(benchmark::State& state) {
    QImage image(393, 452, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(255, 0, 255) : qRgb(20, 30, 40));
    for (auto _ : state) {
        const std::optional<QRegion> region =
            MakeRegionFromBitmap(image, kSkinKeyColour, kSkinKeyTolerance);
        benchmark::DoNotOptimize(region);
    }
}

BENCHMARK_CAPTURE(RegionFromBitmap, MainBackground393x452, kBmpMainBackground)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RegionFromBitmap, Splash197x49, kBmpSplash)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RegionFromBitmap, MainButton80x18, kBmpBrowseNormal)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RegionFromCheckerboard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A screen of two device pixels per pixel, where the skin's sharper drawings are used.
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);  // pixmaps need a GUI application
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
