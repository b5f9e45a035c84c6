// The skin style's bitmap cache and the memory bitmaps' tint, each against its baseline in
// the same run: a missed GetBitmap (the file system and the icon container both asked)
// beside a cached one, and Tint of a 480 x 640 back buffer beside a memcpy of its bytes.
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CMemoryBitmap.h"
#include "ui/controls/CSkinStyle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The library's own loop does the misses and settles the count, then a second loop timed by hand
// repeats that count with hits, so the ratio compares equal numbers of calls. The time the library
// itself prints covers the misses alone.
void BM_GetBitmapMissedBesideCached(benchmark::State& state) {
    TempDeviceRoot root;
    test_support::TestSkin skin(L"\\Skins", L"Day");
    skin.AddBitmap(L"Cached.bmp", test_support::TestSkin::FramedPicture(16, 16, 0xFF), false);
    skin.AddBitmap(L"Packed.bmp", test_support::TestSkin::FramedPicture(16, 16, 0xFF00), true);
    skin.Write(root);
    CSkinStyle style;
    style.Load(L"\\Skins", L"Day");
    // Loads the picture before any clock starts, so the second loop does not pay for its first
    // load.
    benchmark::DoNotOptimize(style.GetBitmap(L"Cached.bmp"));
    auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(style.GetBitmap(L"Missing.bmp"));
    const double missSeconds = Seconds(start);
    start = Clock::now();
    // The name is spelt in another case than at the load above, so the hit timed here includes the
    // lookup's handling of case.
    for (std::int64_t i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(style.GetBitmap(L"cached.BMP"));
    const double cachedSeconds = Seconds(start);
    const double n = static_cast<double>(state.iterations());
    state.counters["miss_us"] = missSeconds / n * 1e6;
    state.counters["cached_us"] = cachedSeconds / n * 1e6;
    state.counters["ratio"] = missSeconds / cachedSeconds;
}
BENCHMARK(BM_GetBitmapMissedBesideCached);

void BM_TintBesideMemcpy(benchmark::State& state) {
    CMemoryBitmap bitmap;
    bitmap.EnsureDib(480, 640);
    // The stride is multiplied by three bytes a pixel, so it counts pixels: a stride of exactly
    // 480 gives 480 * 640 * 3 = 921,600 bytes.
    const size_t bytes = static_cast<size_t>(bitmap.GetStride()) * 640 * 3;
    // Filled once and not between passes, so a later Tint works on what the one before left.
    std::memset(bitmap.GetBits(), 0x80, bytes);
    // The vector zeroes its bytes here, so the timed memcpy does not meet untouched pages.
    std::vector<BYTE> copy(bytes);
    auto start = Clock::now();
    for (auto _ : state) {
        bitmap.Tint(RGB(40, 80, 160), 100);
        benchmark::ClobberMemory();
    }
    const double tintSeconds = Seconds(start);
    start = Clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        std::memcpy(copy.data(), bitmap.GetBits(), bytes);
        // Without this the compiler could drop copies into a buffer that is not read afterwards.
        benchmark::ClobberMemory();
    }
    const double copySeconds = Seconds(start);
    const double n = static_cast<double>(state.iterations());
    state.counters["tint_ms"] = tintSeconds / n * 1e3;
    state.counters["memcpy_ms"] = copySeconds / n * 1e3;
    state.counters["ratio"] = tintSeconds / copySeconds;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_TintBesideMemcpy);

} // namespace
