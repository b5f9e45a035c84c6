// The street search as a driver feels it: "Muehlenweg 1" typed into the street field of a
// city, one search through the street index module a keystroke (SearchStreetsInCity), the
// first screen of 20 results taken out. The map is written by the map and address writers
// with a city of 100,000 (or 250,000, 1,000,000) streets. The first keystroke follows a
// search in another city, so it loads the city's streets from "ExStreet.stre" (which the
// address writer writes in candidate order, so that they need no sort); the later keystrokes
// find them kept. The floor, in the same run, finds the same names: a prefix lower_bound over
// the city's names folded and sorted in memory, taking 20 distinct ones.
// Counters: milliseconds of the first and of a later keystroke, the floor's, and the
// ratios; results per keystroke of both (they must agree).
#include "addressindex/IResultSource.h"
#include "addressindex/StreetIndexModule.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/index/NameFolding.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kScreen = 20;
const wchar_t* const kTyped = L"Muehlenweg 1";

const char* const kFirst[] = {"Haupt",
                              "Bahnhof",
                              "Kirch",
                              "Schul",
                              "Linden",
                              "Birken",
                              "M\xFChlen",
                              "Garten",
                              "Berg",
                              "Wald",
                              "Rosen",
                              "Eichen",
                              "Sch\xF6n",
                              "Dorf",
                              "Feld",
                              "Tal",
                              "Br\xFC"
                              "cken",
                              "Markt",
                              "Sonnen",
                              "Wiesen"};
const char* const kSecond[] = {"stra\xDF"
                               "e",
                               "weg",
                               "gasse",
                               "platz",
                               "allee",
                               "ring",
                               "damm",
                               "pfad"};

// Street n: one of 160 names, most with a number, so that names repeat three times.
std::string StreetName(std::size_t n) {
    std::string name = std::string(kFirst[n % 20]) + kSecond[(n / 20) % 8];
    if ((n / 160) % 3 != 0) {
        name += " " + std::to_string(n / 480);
    }
    return name;
}

FixtureArea Area(FixtureArea::Kind kind, const std::string& name, const std::string& parent,
                 double west, double south, double east, double north, int code = 0) {
    FixtureArea a;
    a.kind = kind;
    a.name = name;
    a.parent = parent;
    a.code = code;
    a.box[0] = west;
    a.box[1] = south;
    a.box[2] = east;
    a.box[3] = north;
    return a;
}

struct StreetMap {
    explicit StreetMap(std::size_t streets) {
        FixtureTown town;
        town.levels.push_back(FixtureLevel());
        town.areas.push_back(Area(FixtureArea::Kind::Country, "Testland", "", 9, 49, 15, 55, 49));
        town.areas.push_back(
            Area(FixtureArea::Kind::State, "Northshire", "Testland", 9, 49, 15, 55, 3));
        town.areas.push_back(
            Area(FixtureArea::Kind::City, "Grossstadt", "Northshire", 10, 50, 14, 54));
        town.areas.push_back(
            Area(FixtureArea::Kind::City, "Dorf", "Northshire", 14.1, 50, 14.2, 50.1));
        const std::size_t side = static_cast<std::size_t>(std::sqrt(double(streets))) + 1;
        const double step = 3.9 / static_cast<double>(side);
        for (std::size_t n = 0; n < streets; ++n) {
            FixtureObject road;
            road.name = StreetName(n);
            road.type = 1004;
            const double x = 10.01 + static_cast<double>(n % side) * step;
            const double y = 50.01 + static_cast<double>(n / side) * step;
            road.points = {{x, y}, {x + step * 0.8, y}};
            town.objects.push_back(road);
            folded[0].push_back(FoldNameCharacters(road.name.c_str(), false, false));
            folded[1].push_back(FoldNameCharacters(road.name.c_str(), true, false));
        }
        FixtureObject lane;
        lane.name = "Dorfstra\xDF"
                    "e";
        lane.type = 1004;
        lane.points = {{14.15, 50.05}, {14.16, 50.05}};
        town.objects.push_back(lane);
        for (std::vector<std::string>& names : folded) {
            std::sort(names.begin(), names.end());
            names.erase(std::unique(names.begin(), names.end()), names.end());
        }

        const FixtureMapWriter map(town);
        const FixtureAddressWriter address(map);
        FixtureMapWriter::WriteFolder(root, L"\\Maps\\Gen", address.MapFiles());
        city = address.CityKey("Grossstadt");
        village = address.CityKey("Dorf");
        BlockCachePtr cache;
        CreateBlockCache(cache, 4096);
        CreateDatasets(dataset, cache);
        opened = dataset->Open((L"\\Maps\\Gen\\" + map.LevelFileName()).c_str(), 0);
        CreateStreetIndex(module, dataset);
        opened = opened && module && module->Open((L"\\Maps\\Gen\\" + map.LevelFileName()).c_str());
    }

    TempDeviceRoot root;
    MapDatasetPtr dataset;
    StreetIndexPtr module;
    std::uint32_t city = 0;
    std::uint32_t village = 0;
    bool opened = false;
    // The names folded as the prefix pass reads them ([0]), and with the spellings AE, OE,
    // UE as the variants read them ([1]); distinct, sorted.
    std::vector<std::string> folded[2];
};

// One map at a time: the device root is the process's.
StreetMap& Map(std::size_t streets) {
    static std::unique_ptr<StreetMap> map;
    static std::size_t size = 0;
    if (!map || size != streets) {
        map.reset();
        map = std::make_unique<StreetMap>(streets);
        size = streets;
    }
    return *map;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// One keystroke through the module: the search and the first screen.
std::size_t Search(StreetIndexModule& module, std::uint32_t city, const std::wstring& typed) {
    ResultSourcePtr source;
    module.SearchStreetsInCity(source, city, typed.c_str());
    std::size_t taken = 0;
    for (; source && source->HasCurrent() && taken < kScreen; source->Next()) {
        SearchResultPtr street;
        source->GetCurrent(street);
        benchmark::DoNotOptimize(street.get());
        ++taken;
    }
    return taken;
}

std::size_t Floor(const std::vector<std::string>& folded, bool variants,
                  const std::wstring& typed) {
    const std::string narrow(typed.begin(), typed.end());
    const std::string prefix = FoldNameCharacters(narrow.c_str(), variants, false);
    std::size_t taken = 0;
    for (auto it = std::lower_bound(folded.begin(), folded.end(), prefix);
         it != folded.end() && taken < kScreen && it->compare(0, prefix.size(), prefix) == 0;
         ++it) {
        ++taken;
    }
    benchmark::DoNotOptimize(taken);
    return taken;
}

void BM_StreetSearchInCity(benchmark::State& state) {
    StreetMap& map = Map(static_cast<std::size_t>(state.range(0)));
    if (!map.opened) {
        state.SkipWithError("the written map did not open");
        return;
    }
    StreetIndexModule& module = *map.module;
    SearchScope scope = module.GetSearchScope();
    scope.matchMode = static_cast<std::uint32_t>(state.range(1));
    module.SetSearchScope(scope);
    const std::wstring typed = kTyped;
    double first = 0, later = 0, floorFirst = 0, floorLater = 0;
    std::int64_t searches = 0, results = 0, floorResults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Search(module, map.village, L"d"); // another city's candidates
        state.ResumeTiming();
        for (std::size_t n = 1; n <= typed.size(); ++n) {
            const std::wstring prefix = typed.substr(0, n);
            auto start = Clock::now();
            results += static_cast<std::int64_t>(Search(module, map.city, prefix));
            (n == 1 ? first : later) += Seconds(start);
            start = Clock::now();
            const bool variants = scope.matchMode != SearchScope::kPrefixMatches;
            floorResults +=
                static_cast<std::int64_t>(Floor(map.folded[variants ? 1 : 0], variants, prefix));
            (n == 1 ? floorFirst : floorLater) += Seconds(start);
        }
        ++searches;
    }
    const double s = static_cast<double>(searches);
    const double laterKeys = s * static_cast<double>(typed.size() - 1);
    state.counters["first_ms"] = 1000.0 * first / s;
    state.counters["later_ms"] = 1000.0 * later / laterKeys;
    state.counters["floor_first_ms"] = 1000.0 * floorFirst / s;
    state.counters["floor_later_ms"] = 1000.0 * floorLater / laterKeys;
    state.counters["first_ratio"] = floorFirst > 0 ? first / floorFirst : 0.0;
    state.counters["later_ratio"] = floorLater > 0 ? later / floorLater : 0.0;
    state.counters["results"] = static_cast<double>(results) / (s * typed.size());
    state.counters["floor_results"] = static_cast<double>(floorResults) / (s * typed.size());
}

// Streets in the city; name matching 0: prefixes only, 1: with spelling variants, 2: also
// inner matches.
BENCHMARK(BM_StreetSearchInCity)
    ->ArgsProduct({{100000, 250000, 1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
