// Drawing a masked picture of range 0 x range 0 pixels over a screen-sized surface, centred
// (range 1: 0), stretched to twice its size (1), or stretched to twice its size and one pixel
// less by turns (2: the picture is scaled anew at every drawing), beside its baselines in the
// same run: a copy blit of the drawn size (vs_copy) and memcpy of its bytes (vs_memcpy).
#include "framework/gdi/MaskedBitmap.h"
#include "tests/support/platform/DibSurface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

using test_support::DibSurface;

// The thread's processor time in seconds: on a loaded machine the ratios of wall times
// would measure the load.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

template <typename Work> double SecondsPer(benchmark::IterationCount count, Work work) {
    const double start = ThreadSeconds();
    for (benchmark::IterationCount i = 0; i < count; ++i)
        work();
    return (ThreadSeconds() - start) / double(count);
}

void BM_MaskedBitmapDraw(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool stretched = state.range(1) != 0;
    const bool alternating = state.range(1) == 2;
    const int drawn = stretched ? 2 * size : size;
    DibSurface picture(size, size, DibSurface::Format::Rgb565);
    picture.Fill(RGB(255, 0, 255));
    PatBlt(picture.Dc(), size / 4, size / 4, size / 2, size / 2, BLACKNESS);
    picture.Deselect();
    const MaskedBitmap bitmap(picture.Bitmap(), MaskedBitmap::kTopLeftColour);
    DibSurface screen(240, 320, DibSurface::Format::Rgb565);
    DibSurface copySource(drawn, drawn, DibSurface::Format::Rgb565);
    const RECT rect{120 - drawn / 2, 160 - drawn / 2, 120 - drawn / 2 + drawn,
                    160 - drawn / 2 + drawn};

    const RECT smaller{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    bool small = false;

    const double start = ThreadSeconds();
    for (auto _ : state) {
        if (stretched)
            bitmap.DrawStretched(screen.Dc(), alternating && (small = !small) ? smaller : rect);
        else
            bitmap.DrawCentered(screen.Dc(), POINT{120, 160});
    }
    const double seconds = (ThreadSeconds() - start) / double(state.iterations());
    const double copySeconds = SecondsPer(state.iterations(), [&] {
        BitBlt(screen.Dc(), rect.left, rect.top, drawn, drawn, copySource.Dc(), 0, 0, SRCCOPY);
    });
    std::vector<std::uint16_t> from(static_cast<size_t>(drawn) * drawn, 0x1234);
    std::vector<std::uint16_t> to(from.size());
    const double memcpySeconds = SecondsPer(state.iterations(), [&] {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    state.counters["vs_copy"] = seconds / copySeconds;
    state.counters["vs_memcpy"] = seconds / memcpySeconds;
}
BENCHMARK(BM_MaskedBitmapDraw)
    ->ArgNames({"size", "stretched"})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({32, 2})
    ->Args({96, 0})
    ->Args({240, 0});

} // namespace
