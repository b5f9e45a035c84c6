// Raster-op blits of a screen-sized RGB565 surface beside their baselines in the same run:
// each operation's time per blit is reported as a ratio to a plain copy blit of the same
// surfaces (vs_copy) and to memcpy of the same bytes (vs_memcpy).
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

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Seconds per call of work, over count calls.
template <typename Work> double SecondsPer(benchmark::IterationCount count, Work work) {
    const double start = ThreadSeconds();
    for (benchmark::IterationCount i = 0; i < count; ++i)
        work();
    return (ThreadSeconds() - start) / double(count);
}

// Runs the benchmark loop over work and reports it against the copy and memcpy baselines.
template <typename Work, typename Copy>
void RunBesideBaselines(benchmark::State& state, int width, int height, Work work, Copy copy) {
    const double start = ThreadSeconds();
    for (auto _ : state)
        work();
    const double seconds = (ThreadSeconds() - start) / double(state.iterations());
    const double copySeconds = SecondsPer(state.iterations(), copy);
    std::vector<std::uint16_t> from(static_cast<size_t>(width) * height, 0x1234);
    std::vector<std::uint16_t> to(from.size());
    const double memcpySeconds = SecondsPer(state.iterations(), [&] {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    state.counters["vs_copy"] = seconds / copySeconds;
    state.counters["vs_memcpy"] = seconds / memcpySeconds;
    state.SetItemsProcessed(state.iterations() * width * height);
}

// A colour source (range 1: 0) or a monochrome one (1) blitted with the operation onto the
// screen surface.
void BM_BitBltScreen(benchmark::State& state) {
    const DWORD rop = static_cast<DWORD>(state.range(0));
    DibSurface colour(kWidth, kHeight, DibSurface::Format::Rgb565);
    DibSurface dest(kWidth, kHeight, DibSurface::Format::Rgb565);
    colour.Fill(RGB(10, 20, 30));
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP monoBitmap = CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, monoBitmap);
    PatBlt(mono, 0, 0, kWidth, kHeight, WHITENESS);
    PatBlt(mono, 20, 20, 100, 100, BLACKNESS);
    HDC source = state.range(1) != 0 ? mono : colour.Dc();
    RunBesideBaselines(
        state, kWidth, kHeight,
        [&] { BitBlt(dest.Dc(), 0, 0, kWidth, kHeight, source, 0, 0, rop); },
        [&] { BitBlt(dest.Dc(), 0, 0, kWidth, kHeight, colour.Dc(), 0, 0, SRCCOPY); });
    SelectObject(mono, old);
    DeleteObject(monoBitmap);
    DeleteDC(mono);
}
BENCHMARK(BM_BitBltScreen)
    ->ArgNames({"rop", "mono"})
    ->Args({SRCCOPY, 0})
    ->Args({SRCPAINT, 0})
    ->Args({SRCAND, 0})
    ->Args({SRCINVERT, 0})
    ->Args({NOTSRCCOPY, 0})
    ->Args({0x220326, 0})
    ->Args({0x220326, 1})
    ->Args({SRCAND, 1})
    ->Args({SRCCOPY, 1});

void BM_StretchBltDouble(benchmark::State& state) {
    DibSurface source(120, 160, DibSurface::Format::Rgb32);
    DibSurface dest(kWidth, kHeight, DibSurface::Format::Rgb565);
    for (auto _ : state)
        StretchBlt(dest.Dc(), 0, 0, kWidth, kHeight, source.Dc(), 0, 0, 120, 160, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_StretchBltDouble);

} // namespace
