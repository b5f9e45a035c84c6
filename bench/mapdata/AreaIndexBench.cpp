// Area lists and chains on a country-sized area index: one country, 16 states, 40
// districts each, 12 towns per district (7680 towns), each town related to its own
// postal area. A country's chain holds every area of both trees.
#include "mapdata/cache/BlockCache.h"
#include "mapdata/database/AreaIndex.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/AreaIndexWriter.h"

#include <benchmark/benchmark.h>

#include <list>
#include <string>
#include <vector>

namespace {

struct CountryFixture {
    TempDeviceRoot root;
    BlockCachePtr cache;
    AreaIndex index{(CreateBlockCache(cache, 4096), cache)};
    AreaIndexWriter w;
    int country = 0;
    std::vector<int> towns;
    std::vector<int> postal;

    CountryFixture() {
        country = w.AddE(10, "49");
        for (int s = 0; s < 16; ++s) {
            int state = w.AddE(8, std::to_string(s + 1), {}, country);
            int region = w.AddN(2, "R" + std::to_string(s), {}, -1, state);
            for (int d = 0; d < 40; ++d) {
                int district = w.AddE(6, "District " + std::to_string(d), {}, state);
                for (int t = 0; t < 12; ++t) {
                    towns.push_back(w.AddE(3, "Town " + std::to_string(t), {}, district));
                    postal.push_back(
                        w.AddN(1, std::to_string(10000 + towns.size()), {}, region, towns.back()));
                    w.Relate(towns.back(), postal.back());
                }
            }
        }
        w.AddCookie(1, {0});
        w.WriteTo(root, L"\\Bench");
        index.Open(L"\\Bench", false, false);
    }
};

CountryFixture& Fixture() {
    static CountryFixture fixture;
    return fixture;
}

void BM_AreaChainOfACountry(benchmark::State& state) {
    CountryFixture& f = Fixture();
    const std::uint32_t ref = f.w.ERef(f.country);
    std::vector<std::uint32_t> chain;
    for (auto _ : state) {
        f.index.GetAreaChain(ref, chain);
        benchmark::DoNotOptimize(chain.data());
    }
    state.counters["areas"] = static_cast<double>(chain.size());
}
BENCHMARK(BM_AreaChainOfACountry)->Unit(benchmark::kMillisecond);

void BM_ListAreasOfATown(benchmark::State& state) {
    CountryFixture& f = Fixture();
    std::vector<std::uint32_t> refs;
    for (std::size_t i = 0; i < f.postal.size(); i += 97)
        refs.push_back(f.w.NRef(f.postal[i]));
    std::list<std::uint32_t> out;
    std::size_t i = 0;
    for (auto _ : state) {
        f.index.ListAreas(out, refs[i++ % refs.size()], 10);
        benchmark::DoNotOptimize(out.front());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListAreasOfATown);

} // namespace
