// StoredTargetRecord::fillTarget of a position far from any place (a track 0.58 degrees from
// the only place of its country, as the map control makes such a record: the position
// alone) beside one query of the map's place objects over the last square the place search
// asks for, in the same run. fillTarget finds the track, then grows the square around it
// by 0.004 degrees at a time until it is 1.1 degrees wide, and answers that it found no
// city. Counters: each in microseconds, and fillTarget's time over the one query's.
#include "mapdata/dataset/IDatasetObjects.h"
#include "navlib/StoredTargetRecord.h"
#include "tests/support/navlib/TownCore.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const char kFarCountry[] = R"(
country "Farland" code 11 box 14.000 50.000 16.000 52.000
city "Farby" in "Farland" box 15.530 50.990 15.550 51.010
poi "Farby" type 5 letter t attr 0x1 : 15.5400 51.0000
road "Far Track" type 1005 : 14.9600 51.5000, 14.9600 51.5010
)";

// The last square of the place search: 0.001 degrees on every side, grown by 0.004 while
// narrower than 1.1 degrees.
constexpr float kLastHalfWidth = 0.001f + 0.004f * 138;

void BM_FillTargetOfAFarPosition(benchmark::State& state) {
    TownCore town(kFarCountry);
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    town.Core().getRetrievalEngine(engine);
    auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
    if (!town.IsOpen() || objects == nullptr) {
        state.SkipWithError("the fixture town did not open");
        return;
    }
    StoredTargetRecord record(&town.Core());
    record.x = 14.9600f;
    record.y = 51.5000f;
    TargetHandle target = TargetImpl::Make(&town.Core());
    if (record.fillTarget(target, true) != StoredTargetRecord::kNothingFound) {
        state.SkipWithError("the far position found a city");
        return;
    }
    const GeoRectF last{record.x - kLastHalfWidth, record.y - kLastHalfWidth,
                        record.x + kLastHalfWidth, record.y + kLastHalfWidth};
    double filling = 0.0;
    double query = 0.0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(record.fillTarget(target, true));
        const auto b = std::chrono::steady_clock::now();
        IMapObjectIteratorPtr found;
        objects->QueryObjects(found, last, 1, 20);
        int count = 0;
        for (; found.get() != nullptr && found->IsValid(); found->Next()) {
            MapObjectPtr object;
            found->Current(object);
            count += object.get() != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
        const auto c = std::chrono::steady_clock::now();
        filling += std::chrono::duration<double, std::micro>(b - a).count();
        query += std::chrono::duration<double, std::micro>(c - b).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fill_us"] = filling / n;
    state.counters["query_us"] = query / n;
    state.counters["fill_per_query"] = query > 0.0 ? filling / query : 0.0;
}

BENCHMARK(BM_FillTargetOfAFarPosition)->Unit(benchmark::kMicrosecond);

} // namespace
