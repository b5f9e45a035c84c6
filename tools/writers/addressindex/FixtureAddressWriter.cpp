#include "tools/writers/addressindex/FixtureAddressWriter.h"

#include "addressindex/AddressTables.h"
#include "addressindex/ExStreetIndex.h"
#include "addressindex/LStreetReader.h"
#include "addressindex/NamedEntryOrdering.h"
#include "platform/crt/WideText.h"
#include "tools/writers/addressindex/StreetFilesWriter.h"

#include <algorithm>
#include <map>

namespace {

using Kind = FixtureArea::Kind;

// The city an area lies in: itself for a city, its parent city for a district.
const FixtureArea* CityOf(const FixtureTown& town, const FixtureArea* area) {
    for (int guard = 0; area != nullptr && guard < 64; ++guard) {
        if (area->kind == Kind::City) {
            return area;
        }
        area = town.FindArea(area->parent);
    }
    return nullptr;
}

// A city's streets in the order the street searches want their candidates (collated
// name, then id), so that loading a city needs no sort.
void SortAsCandidates(std::vector<ExStreetEntryData>& entries) {
    std::vector<NameEntry> keys(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::wstring& name = keys[i].name;
        name.resize(entries[i].name.size());
        name.resize(AnsiToWide(name.data(), entries[i].name.c_str(), name.size()));
        keys[i].objectId = entries[i].id;
        keys[i].slash = (entries[i].flags & ExStreetFormat::kFlagSlash) != 0;
    }
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return CandidateOrder()(keys[a], keys[b]);
    });
    std::vector<ExStreetEntryData> sorted;
    sorted.reserve(entries.size());
    for (std::size_t i : order) {
        sorted.push_back(std::move(entries[i]));
    }
    entries.swap(sorted);
}

GeoRectF Box(const double box[4]) {
    return GeoRectF{static_cast<float>(box[0]), static_cast<float>(box[1]),
                    static_cast<float>(box[2]), static_cast<float>(box[3])};
}

} // namespace

std::uint16_t FixtureAddressWriter::CountryOf(const std::string& name) const {
    const FixtureArea* area = map_.Town().FindArea(name);
    for (int guard = 0; area != nullptr && guard < 64; ++guard) {
        if (area->kind == Kind::Country) {
            return static_cast<std::uint16_t>(area->code);
        }
        area = map_.Town().FindArea(area->parent);
    }
    return 0;
}

FixtureAddressWriter::FixtureAddressWriter(const FixtureMapWriter& map) : map_(map) {
    const FixtureTown& town = map.Town();
    for (const FixtureArea& a : town.areas) {
        if (a.kind != Kind::City && a.kind != Kind::District) {
            continue;
        }
        // Place references of areas: the area reference shifted left, bit 0 clear.
        const std::uint32_t place =
            tables_.AddCity(a.name, map.AreaRefOf(a.name) << 1, kPlaceClass);
        if (const std::uint16_t country = CountryOf(a.name)) {
            tables_.AddCityOfCountry(country, a.name, place);
        }
        for (const FixtureArea* up = town.FindArea(a.parent); up != nullptr;
             up = town.FindArea(up->parent)) {
            if (up->kind == Kind::State) {
                tables_.AddCityOfFederalState(static_cast<std::uint16_t>(up->code), a.name, place);
                break;
            }
        }
    }
    for (const FixtureArea& a : town.areas) {
        if (a.kind != Kind::Postal) {
            continue;
        }
        const FixtureArea* city = CityOf(town, town.FindArea(a.parent));
        PostalCodeData code{CountryOf(a.name), a.name,
                            city != nullptr ? map.AreaRefOf(city->name) : 0xFFFFFFFFu, Box(a.box)};
        tables_.AddPostalCode(code);
        for (const std::vector<double>& part : a.parts) {
            code.rect = Box(part.data());
            tables_.AddPostalCode(code);
        }
    }
    for (std::size_t i = 0; i < town.objects.size(); ++i) {
        const FixtureObject& o = town.objects[i];
        if (o.kind != FixtureObject::Kind::Poi || o.name.empty() ||
            map.IdOf(i, 0) == FixtureMapWriter::kNoId) {
            continue;
        }
        const FixtureArea* area = map.AreaOfObject(i);
        tables_.AddGlobalPoi({area != nullptr ? CountryOf(area->name) : std::uint16_t(0), o.type,
                              o.name, map.IdOf(i, 0), kPoiLanguage});
    }
}

FixtureMapWriter::Files FixtureAddressWriter::AddressFiles() const {
    FixtureMapWriter::Files files = tables_.TableFiles();

    // The named roads of each city, in candidate order, and their segments by name.
    const FixtureTown& town = map_.Town();
    std::map<std::uint32_t, std::vector<ExStreetEntryData>> streets;
    std::map<std::uint32_t, std::vector<std::pair<std::string, std::vector<std::uint32_t>>>> named;
    std::map<std::uint32_t, std::map<std::string, std::size_t>> itemOfName; // index in named
    for (std::size_t i = 0; i < town.objects.size(); ++i) {
        const FixtureObject& o = town.objects[i];
        const std::uint32_t id = map_.IdOf(i, 0);
        const FixtureArea* city = CityOf(town, map_.AreaOfObject(i));
        if (o.kind != FixtureObject::Kind::Road || o.name.empty() || city == nullptr ||
            id == FixtureMapWriter::kNoId) {
            continue;
        }
        const std::uint32_t key = map_.AreaRefOf(city->name);
        streets[key].push_back({0, static_cast<std::int16_t>(o.type), id, o.name});
        auto& items = named[key];
        const auto [item, added] = itemOfName[key].emplace(o.name, items.size());
        if (added) {
            items.push_back({o.name, {id}});
        } else {
            items[item->second].second.push_back(id);
        }
    }
    ExStreetWriter ex;
    for (auto& [key, entries] : streets) {
        SortAsCandidates(entries);
        ex.AddRecord(key, entries);
    }
    LStreetWriter l(true);
    for (const auto& [key, items] : named) {
        for (const auto& [name, ids] : items) {
            l.AddNameItem(key, name, ids, ids);
        }
    }
    files.emplace_back(ExStreetFormat::kFileName, ex.Bytes());
    files.emplace_back(LStreetFormat::kFileName, l.Bytes());
    return files;
}

FixtureMapWriter::Files FixtureAddressWriter::MapFiles() const {
    FixtureMapWriter::Files files = map_.MapFiles();
    for (auto& [name, bytes] : AddressFiles()) {
        bool merged = false;
        for (auto& [existing, content] : files) {
            if (existing == name && name == AddressTableFiles::kInfo) {
                content.push_back('\r');
                content.push_back('\n');
                content.insert(content.end(), bytes.begin(), bytes.end());
                merged = true;
            }
        }
        if (!merged) {
            files.emplace_back(name, bytes);
        }
    }
    return files;
}
