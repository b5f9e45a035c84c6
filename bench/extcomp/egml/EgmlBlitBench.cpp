// Full-screen RGB565 blits of a 480 x 272 display: opaque and blended, each beside a plain
// memcpy of the same bytes (the limit of any copy).
#include "bench/extcomp/egml/BenchBaseline.h"
#include "extcomp/egml/comps/egml/code/egml.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t Width = 480;
constexpr std::uint32_t Height = 272;

struct BlitFixture {
    eGML_Instance* instance = eGML_GetInstance();
    std::vector<std::uint16_t> target = std::vector<std::uint16_t>(Width * Height, 0x1234);
    eGML_Screen* screen = nullptr;
    eGML_Bitmap* source = nullptr;

    BlitFixture() {
        void* const buffers[1] = {target.data()};
        screen =
            instance->CreateScreenOverBuffers(eGML_FormatRGB565, Width, Height, 1, buffers, true);
        source = screen->CreateBitmap(eGML_FormatRGB565, Width, Height, false, nullptr);
        auto* p = reinterpret_cast<std::uint16_t*>(source->pixels);
        for (std::uint32_t i = 0; i < Width * Height; ++i)
            p[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16);
        screen->Lock();
    }
    ~BlitFixture() {
        screen->Unlock();
        source->Release();
        screen->Release();
        eGML_ReleaseInstance();
    }
};

void BlitWithAlpha(benchmark::State& state, std::uint8_t alpha) {
    BlitFixture f;
    std::vector<std::uint16_t> copy(Width * Height);
    egml_bench::RunAgainstBaseline(
        state, Width * Height,
        [&] {
            f.screen->Blit(f.source, Width, Height, 0, 0, 0, 0, 0, alpha);
            benchmark::DoNotOptimize(f.target.data());
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(copy.data(), f.source->pixels, Width * Height * 2);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
}

void BM_Blit565Opaque(benchmark::State& state) {
    BlitWithAlpha(state, 255);
}
BENCHMARK(BM_Blit565Opaque)->Unit(benchmark::kMicrosecond);

void BM_Blit565Blended(benchmark::State& state) {
    BlitWithAlpha(state, 128);
}
BENCHMARK(BM_Blit565Blended)->Unit(benchmark::kMicrosecond);

} // namespace
