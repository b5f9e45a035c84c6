// Incremental street search, one keystroke at a time, over the candidates of a generated
// index of 100,000 streets in 2,000 cities (held in memory, as the search keeps them
// between keystrokes, with their prefix index): each keystroke classifies the candidates by
// prefix, spelling variant and inner match (the classes test entries as results are taken
// out, the prefix matches found through the index) and takes the first screen of 20
// results. The floor, in the same
// run, is a prefix lower_bound over the same names folded and sorted in memory, taking 20.
// Counters: per keystroke in milliseconds, and the ratio to the floor.
#include "addressindex/CandidateClasses.h"
#include "addressindex/NamedEntryOrdering.h"
#include "addressindex/PrefixIndex.h"
#include "mapdata/index/NameFolding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kCities = 2000;
constexpr int kStreetsPerCity = 50;
constexpr std::size_t kScreen = 20;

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

struct Index {
    std::vector<NameEntry> candidates;
    std::vector<std::string> folded; // sorted
    PrefixIndex prefixes;
};

const Index& TheIndex() {
    static const Index index = [] {
        Index x;
        std::uint32_t id = 1;
        for (int city = 0; city < kCities; ++city) {
            for (int s = 0; s < kStreetsPerCity; ++s) {
                const int n = city * kStreetsPerCity + s;
                std::string narrow = std::string(kFirst[n % 20]) + kSecond[(n / 20) % 8];
                if ((n / 160) % 3 != 0) {
                    narrow += " " + std::to_string(n / 480); // distinct names across cities
                }
                NameEntry e;
                for (unsigned char c : narrow) {
                    e.name.push_back(static_cast<wchar_t>(c));
                }
                e.objectId = id++;
                e.typeCode = 1010;
                x.candidates.push_back(e);
                x.folded.push_back(FoldNameCharacters(narrow.c_str(), false, false));
            }
        }
        SortCandidates(x.candidates);
        x.prefixes.Build(x.candidates);
        std::sort(x.folded.begin(), x.folded.end());
        return x;
    }();
    return index;
}

const wchar_t* const kTyped = L"Muehlenweg 1";

double Search(const Index& index, SearchRequest& request, CandidateClasses& classes) {
    const auto start = std::chrono::steady_clock::now();
    std::wstring name;
    std::uint32_t id = 0;
    std::size_t taken = 0;
    classes.Classify(request, index.candidates, &index.prefixes);
    while (taken < kScreen && classes.Pop(name, id)) {
        ++taken;
    }
    benchmark::DoNotOptimize(taken);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Floor(const Index& index, const std::string& prefix) {
    const auto start = std::chrono::steady_clock::now();
    auto it = std::lower_bound(index.folded.begin(), index.folded.end(), prefix);
    std::size_t taken = 0;
    for (;
         it != index.folded.end() && taken < kScreen && it->compare(0, prefix.size(), prefix) == 0;
         ++it) {
        ++taken;
    }
    benchmark::DoNotOptimize(taken);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_IncrementalStreetSearch(benchmark::State& state) {
    const Index& index = TheIndex();
    SearchRequest request(GeoRect{0, 0, 0, 0}, SearchScope{}, SearchRequest::kStreets);
    request.scope.matchMode = static_cast<std::uint32_t>(state.range(0));
    CandidateClasses classes;
    const std::wstring typed = kTyped;
    double search = 0;
    double floor = 0;
    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        for (std::size_t n = 1; n <= typed.size(); ++n) {
            request.name = typed.substr(0, n);
            search += Search(index, request, classes);
            std::string narrow(request.name.begin(), request.name.end());
            floor += Floor(index, FoldNameCharacters(narrow.c_str(), false, false));
            ++keystrokes;
        }
    }
    state.counters["ms_per_keystroke"] = 1000.0 * search / static_cast<double>(keystrokes);
    state.counters["floor_ms_per_keystroke"] = 1000.0 * floor / static_cast<double>(keystrokes);
    state.counters["ratio_to_floor"] = floor > 0 ? search / floor : 0.0;
}

// 0: prefix matches only; 1: with spelling variants; 2: also inner matches.
BENCHMARK(BM_IncrementalStreetSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
