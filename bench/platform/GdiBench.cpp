// Raster-op blits of a screen-sized RGB565 surface: the per-frame copy and a stretch.
#include "platform/gdi/Gdi.h"
#include "tests/support/platform/DibSurface.h"

#include <benchmark/benchmark.h>

namespace {

using test_support::DibSurface;

void BM_BitBltScreenCopy(benchmark::State& state) {
    DibSurface source(240, 320, DibSurface::Format::Rgb565);
    DibSurface dest(240, 320, DibSurface::Format::Rgb565);
    source.Fill(RGB(10, 20, 30));
    const DWORD rop = static_cast<DWORD>(state.range(0));
    for (auto _ : state)
        BitBlt(dest.Dc(), 0, 0, 240, 320, source.Dc(), 0, 0, rop);
    state.SetItemsProcessed(state.iterations() * 240 * 320);
}
BENCHMARK(BM_BitBltScreenCopy)->Arg(SRCCOPY)->Arg(SRCPAINT)->Arg(0x220326);

void BM_StretchBltDouble(benchmark::State& state) {
    DibSurface source(120, 160, DibSurface::Format::Rgb32);
    DibSurface dest(240, 320, DibSurface::Format::Rgb565);
    for (auto _ : state)
        StretchBlt(dest.Dc(), 0, 0, 240, 320, source.Dc(), 0, 0, 120, 160, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 240 * 320);
}
BENCHMARK(BM_StretchBltDouble);

} // namespace
