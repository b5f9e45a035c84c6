#pragma once
// Runs a benchmark's body and its baseline in the same run and reports both rates and
// their ratio: "ratio" is the eGML time over the baseline time (1.0 = as fast).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace egml_bench {

template <class Body, class Baseline>
void RunAgainstBaseline(benchmark::State& state, double pixelsPerIteration, Body&& body,
                        Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (auto _ : state)
        body();
    const double bodySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::int64_t iterations = state.iterations();

    // The baseline runs the same number of iterations, outside the timed loop.
    start = Clock::now();
    for (std::int64_t i = 0; i < iterations; ++i)
        baseline();
    const double baselineSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    const double megapixels = pixelsPerIteration * static_cast<double>(iterations) / 1e6;
    state.counters["Mpix/s"] = megapixels / bodySeconds;
    state.counters["baseline_Mpix/s"] = megapixels / baselineSeconds;
    state.counters["ratio"] = bodySeconds / baselineSeconds;
}

} // namespace egml_bench
