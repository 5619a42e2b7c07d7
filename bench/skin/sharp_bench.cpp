// The sharper drawings on a screen of two device pixels per pixel: loading one, and composing
// a large window's background at that ratio against composing it at one.
#include <benchmark/benchmark.h>

#include <QPixmap>

#include "skin/bk_dialog_st.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"

namespace {

// The target size that ComposeMainBackground composes the main background to.
const QSize kMaximised(1280, 1000);

void LoadSharpDrawing(benchmark::State& state, int bitmapId) {
    SkinBitmap skin;
    if (!LoadSkinBitmap(skin, bitmapId)) {
        state.SkipWithError("bitmap resource missing");
        return;
    }
    for (auto _ : state) {
        // Each iteration loads the drawing again, asking for the ordinary bitmap's size. The
        // benchmark stops with an error the first time nothing comes back.
        std::optional<QPixmap> sharp = LoadSharpSkinDrawing(bitmapId, skin.image.size());
        if (!sharp) {
            state.SkipWithError("no sharp drawing (is the screen's ratio 2?)");
            return;
        }
        benchmark::DoNotOptimize(sharp);
    }
}

void ComposeMainBackground(benchmark::State& state) {
    // The argument is the device-pixel ratio. Arg(1) loads the ordinary bitmap file, and Arg(2)
    // loads through LoadSkinPixmap.
    const qreal ratio = qreal(state.range(0));
    const QPixmap picture = ratio > 1 ? LoadSkinPixmap(kBmpMainBackground)
                                      : QPixmap(SkinBitmapPath(kBmpMainBackground));
    // Skips rather than timing a picture whose devicePixelRatio differs from the argument.
    if (picture.devicePixelRatio() != ratio) {
        state.SkipWithError("the picture is not drawn at this ratio");
        return;
    }
    for (auto _ : state) {
        QPixmap composed = CBkDialogST::ComposeExtendedBackground(picture, kMaximised, ratio);
        benchmark::DoNotOptimize(composed);
    }
}

BENCHMARK_CAPTURE(LoadSharpDrawing, MainBackground786x904, kBmpMainBackground)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadSharpDrawing, MainButton160x36, kBmpBrowseNormal)
    ->Unit(benchmark::kMicrosecond);
// Runs both ratios so composing at 1 and at 2 can be compared side by side.
BENCHMARK(ComposeMainBackground)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
