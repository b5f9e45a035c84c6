// The address texts of 30 stored targets (house numbers of two streets, stored as records and
// turned back into targets on the fixture town) through TargetImpl::getAddressText, which
// asks the street index and the map for every name on every call, beside the same lookups
// made directly on the street index and the map, building the same texts, in the same run:
// once fetching the street, city and house-number objects by their ids for each text (as a
// list of stored lines would), once on objects fetched before (what the target holds).
// Counters: each in microseconds per 30 texts, and the target's time over each.
#include "addressindex/IResultSource.h"
#include "addressindex/StreetIndexModule.h"
#include "mapdata/dataset/IDatasetAreas.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/StoredTargetRecord.h"
#include "tests/support/navlib/TownCore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <list>
#include <string>
#include <vector>

namespace {

const char kPlaces[] = R"(
poi "Bramwick" type 5 letter t attr 0x1 : 13.4200 52.5150
poi "Eastfield" type 5 letter t attr 0x1 : 13.4900 52.5150
road "[12]" type 1004 attr 0x4000 houses 1-9 2-10 in "Eastfield" : 13.4800 52.5000, 13.4900 52.5000
)";

// What the text of a target at a house number needs: ids only.
struct Ids {
    std::uint32_t streetKey;
    std::uint32_t houseObject;
    std::uint32_t city;
    std::wstring number;
};

std::uint32_t AreaOf(IDatasetAreas& areas, std::uint32_t area, std::int32_t kind) {
    std::list<std::uint32_t> list;
    areas.ListAreas(list, area, kind);
    return list.empty() || list.front() >= MapDataset::kNoArea ? MapDataset::kNone : list.front();
}

std::wstring Name(IDatasetAreas& areas, std::uint32_t area) {
    std::wstring name;
    if (area != MapDataset::kNone) {
        areas.GetAreaName(name, area);
    }
    return name;
}

// The street, city and house-number objects of a target, fetched by their ids.
struct Held {
    SearchResultPtr street;
    PlaceRecordPtr city;
    MapObjectPtr house;
    std::wstring number;
};

Held Fetch(StreetIndexModule& index, IDatasetObjects& objects, const Ids& ids) {
    Held held;
    index.GetStreetByKey(held.street, ids.streetKey, 0);
    index.GetPlace(held.city, ids.city, 0);
    objects.CreateMapObject(held.house, ids.houseObject);
    held.number = ids.number;
    return held;
}

// The address text of a target at a house number in a country that writes numbers first,
// from the street index and the map directly.
std::wstring DirectText(IDatasetAreas& areas, const Held& held) {
    const SearchResultPtr& street = held.street;
    const PlaceRecordPtr& city = held.city;
    const MapObjectPtr& house = held.house;
    if (!street || !city || !house) {
        return std::wstring();
    }
    const std::wstring name = street->GetName();
    std::wstring text = held.number + L" ";
    text += name.size() >= 2 && name.front() == L'[' && name.back() == L']'
                ? L"Exit " + name.substr(1, name.size() - 2)
                : name;
    text += L", ";
    std::vector<std::uint32_t> list;
    street->GetAreaIds(list, -1);
    const std::uint32_t area = list.empty() ? MapDataset::kNone : list.front();
    std::uint32_t placeArea = AreaOf(areas, area, 1);
    if (placeArea == MapDataset::kNone) {
        placeArea = AreaOf(areas, area, 2);
    }
    const std::wstring place = Name(areas, placeArea);
    if (!place.empty()) {
        text += place;
        const std::wstring postal = house->GetPostalCode();
        if (!postal.empty()) {
            text += L" " + postal;
        }
        const std::wstring district = Name(areas, AreaOf(areas, area, 2));
        if (!district.empty() && district != place) {
            text += L", " + district;
        }
    }
    const std::wstring region = Name(areas, AreaOf(areas, area, 8));
    if (!region.empty() && region != city->GetName()) {
        text += L", " + region;
    }
    return text;
}

// The 30 targets: stored as records, then found again on the map.
bool MakeTargets(NavLibCoreImpl& core, std::vector<TargetHandle>& out) {
    StreetIndexPtr index;
    core.getStreetIndex(index);
    struct Street {
        const wchar_t* city;
        const wchar_t* street;
        int numbers;
    };
    for (const Street& s :
         {Street{L"Bramwick", L"Main Street", 20}, Street{L"Eastfield", L"[12]", 10}}) {
        for (int n = 1; n <= s.numbers; ++n) {
            StoredTargetHandle record = StoredTargetRecord::Make(&core);
            record->countryId = 49;
            record->cityName = s.city;
            record->streetName = s.street;
            record->houseNumber = std::to_wstring(n);
            StoredTargetRecord stored(&core);
            if (!stored.parseLine(record->formatLine())) {
                return false;
            }
            TargetHandle target = TargetImpl::Make(&core);
            if (stored.fillTarget(target, true) != StoredTargetRecord::kFilled ||
                !target->hasHouseNumberObject()) {
                return false;
            }
            out.push_back(std::move(target));
        }
    }
    return out.size() == 30;
}

void BM_AddressTextOfStoredTargets(benchmark::State& state) {
    TownCore town(kPlaces);
    std::vector<TargetHandle> targets;
    if (!town.IsOpen() || !MakeTargets(town.Core(), targets)) {
        state.SkipWithError("the fixture town's targets could not be made");
        return;
    }
    StreetIndexPtr index = town.Index();
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    town.Core().getRetrievalEngine(engine);
    auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
    auto* areas = dynamic_cast<IDatasetAreas*>(engine.get());
    if (objects == nullptr || areas == nullptr) {
        state.SkipWithError("the map has no objects");
        return;
    }
    std::vector<Ids> ids;
    std::vector<Held> held;
    for (TargetHandle& t : targets) {
        ids.push_back({t->getStreetObjectId(), t->getHouseNumberObjectId(), t->getCityId(),
                       t->getHouseNumber()});
        held.push_back(Fetch(*index, *objects, ids.back()));
        // Both ways do the same work: the texts are equal.
        if (DirectText(*areas, held.back()) != t->getAddressText(false)) {
            state.SkipWithError("the direct lookups build another text");
            return;
        }
    }
    double viaTargets = 0.0;
    double direct = 0.0;
    double directHeld = 0.0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        for (TargetHandle& t : targets) {
            benchmark::DoNotOptimize(t->getAddressText(false));
        }
        const auto b = std::chrono::steady_clock::now();
        for (const Ids& i : ids) {
            benchmark::DoNotOptimize(DirectText(*areas, Fetch(*index, *objects, i)));
        }
        const auto c = std::chrono::steady_clock::now();
        for (const Held& h : held) {
            benchmark::DoNotOptimize(DirectText(*areas, h));
        }
        const auto d = std::chrono::steady_clock::now();
        viaTargets += std::chrono::duration<double, std::micro>(b - a).count();
        direct += std::chrono::duration<double, std::micro>(c - b).count();
        directHeld += std::chrono::duration<double, std::micro>(d - c).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["targets_us"] = viaTargets / n;
    state.counters["direct_us"] = direct / n;
    state.counters["held_us"] = directHeld / n;
    state.counters["targets_per_direct"] = direct > 0.0 ? viaTargets / direct : 0.0;
    state.counters["targets_per_held"] = directHeld > 0.0 ? viaTargets / directHeld : 0.0;
}

BENCHMARK(BM_AddressTextOfStoredTargets)->Unit(benchmark::kMicrosecond);

} // namespace
