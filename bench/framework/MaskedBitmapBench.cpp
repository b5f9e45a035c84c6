// Drawing a masked sign picture over a screen-sized surface, centred and stretched.
#include "framework/gdi/MaskedBitmap.h"
#include "tests/support/platform/DibSurface.h"

#include <benchmark/benchmark.h>

namespace {

using test_support::DibSurface;

void BM_MaskedBitmapDraw(benchmark::State& state) {
    DibSurface picture(32, 32, DibSurface::Format::Rgb32);
    picture.Fill(RGB(255, 0, 255));
    SetPixel(picture.Dc(), 16, 16, RGB(0, 0, 255));
    picture.Deselect();
    const MaskedBitmap bitmap(picture.Bitmap(), MaskedBitmap::kTopLeftColour);
    DibSurface screen(240, 320, DibSurface::Format::Rgb565);
    const bool stretched = state.range(0) != 0;
    for (auto _ : state) {
        if (stretched)
            bitmap.DrawStretched(screen.Dc(), RECT{10, 10, 74, 74});
        else
            bitmap.DrawCentered(screen.Dc(), POINT{120, 160});
    }
}
BENCHMARK(BM_MaskedBitmapDraw)->Arg(0)->Arg(1);

} // namespace
