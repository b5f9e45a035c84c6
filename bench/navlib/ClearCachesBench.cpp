// A city search through the facade's street index, with the map objects of each city found,
// just after clearCaches (the block cache shrunk to 8 KB and back, the street lists dropped:
// the map's blocks are read from its files again) beside the same search on a warm cache, in
// the same run. Counters: each search in microseconds and the ratio cold / warm.
#include "navlib/GNSDevice.h"
#include "navlib/NavLibCoreImpl.h"
#include "onboardserver/OnboardServerImpl.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The cities whose names begin with the text, each with the map objects inside its box (as
// the address view shows a city): answers how many objects.
int SearchCities(NavLibCoreImpl& core, const wchar_t* name) {
    StreetIndexPtr index;
    core.getStreetIndex(index);
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    core.getRetrievalEngine(engine);
    // The server's retrieval engine is the drawer's dataset of the most detailed level.
    auto* dataset = static_cast<MapDataset*>(engine.get());
    CityCursorPtr cursor;
    index->SearchCities(cursor, name, 0, 0);
    int found = 0;
    for (; cursor && cursor->HasCurrent(); cursor->Next()) {
        PlaceRecordPtr place;
        cursor->GetCurrent(place);
        if (!place || dataset == nullptr) {
            continue;
        }
        GeoRectF box;
        place->GetRectangle(box);
        IMapObjectIteratorPtr objects;
        dataset->QueryObjects(objects, box, 1, 1100);
        for (; objects && objects->IsValid(); objects->Next()) {
            ++found;
        }
    }
    return found;
}

void BM_CitySearchAfterClearCaches(benchmark::State& state) {
    TempDeviceRoot root;
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const FixtureMapWriter map(town);
    FixtureMapWriter::WriteFolder(root, L"\\Maps\\Bramwick", FixtureAddressWriter(map).MapFiles());
    WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
    mpl_writer::WriteFixtureStyles(
        root, L"\\Maps\\Bramwick",
        {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
    root.MakeHostFolder(L"\\Prog");
    IniTextWriter config;
    config.Set(L"Map", L"Path", L"\\Maps\\Bramwick\\Bramwick.lvl");
    config.WriteTo(root, OnboardServerImpl::kConfigurationFile);
    {
        NavLibCoreImpl core(1024, L"\\Prog\\", L"", L"");
        StreetIndexPtr index;
        if (core.Open()) {
            core.getStreetIndex(index);
        }
        // The server makes its street index without opening it on the map.
        if (index && !index->IsOpen()) {
            index->Open(L"\\Maps\\Bramwick\\Bramwick.lvl");
        }
        if (!index || SearchCities(core, L"B") == 0) {
            state.SkipWithError("the fixture map did not open with its cities");
            return;
        }
        double cold = 0.0;
        double warm = 0.0;
        for (auto _ : state) {
            core.clearCaches();
            const auto a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SearchCities(core, L"B"));
            const auto b = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SearchCities(core, L"B"));
            const auto c = std::chrono::steady_clock::now();
            cold += std::chrono::duration<double, std::micro>(b - a).count();
            warm += std::chrono::duration<double, std::micro>(c - b).count();
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["cold_us"] = cold / n;
        state.counters["warm_us"] = warm / n;
        state.counters["cold_per_warm"] = warm > 0.0 ? cold / warm : 0.0;
    }
    GNSDevice::releaseInstance();
}

BENCHMARK(BM_CitySearchAfterClearCaches)->Unit(benchmark::kMicrosecond);

} // namespace
