// findaddr <map> <city> [<street> [<number>]]: the records a search popup would list for
// the city, for the street in the first city found, or for the house number on the first
// street found, through the address search manager on the map's street index.

#include "addressindex/StreetIndexModule.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/AdressSearchImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Makes the path absolute and turns the slashes: /maps/./a.map becomes \maps\a.map. This leads
// back to the same host file only because main sets the device root to "/".
std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

std::string Text(const std::wstring& text) {
    return platform::WideToUtf8(text);
}

// The areas of a record, most local first, joined by ", ".
std::string Areas(const AddressRecord& r) {
    std::string out;
    // Empty areas are left out together with their separator: "A", "" and "B" give "A, B".
    for (const std::wstring* area : {&r.m_area3, &r.m_area2, &r.m_area1, &r.m_area8, &r.m_area10}) {
        if (!area->empty()) {
            out += (out.empty() ? "" : ", ") + Text(*area);
        }
    }
    return out;
}

} // namespace

// Returns 2 for a wrong call, 1 when the map, city, street or number is not found, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: findaddr <map> <city> [<street> [<number>]]\n");
        return 2;
    }
    platform::SetDeviceRoot("/");
    if (!fs::exists(argv[1])) {
        std::fprintf(stderr, "findaddr: %s: no such map\n", argv[1]);
        return 1;
    }
    const std::wstring map = ToDevicePath(argv[1]);
    BlockCachePtr cache;
    CreateBlockCache(cache, 4096);
    MapDatasetPtr dataset;
    CreateDatasets(dataset, cache);
    StreetIndexPtr index;
    // The index is made only on an opened dataset. If any step fails it stays null or does not
    // open, and the one message below covers all these cases.
    if (dataset && dataset->Open(map.c_str(), 0)) {
        CreateStreetIndex(index, dataset);
    }
    if (!index || !index->Open(map.c_str())) {
        std::fprintf(stderr, "findaddr: %s: no map with address data\n", argv[1]);
        return 1;
    }
    AdressSearchImpl search(nullptr);
    search.setSources(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(dataset), index);

    AddressRecord city;
    // The find call starts a search and each next call fetches one record of it. The first record
    // is already taken here, so the listing below prints before it asks for the next; a plain
    // while loop would lose that record.
    if (!search.findCitiesByName(platform::Utf8ToWide(argv[2])) || !search.nextCity(city)) {
        std::fprintf(stderr, "findaddr: no city %s\n", argv[2]);
        return 1;
    }
    if (argc == 3) {
        do {
            std::string line = Text(city.m_name);
            if (!city.m_extraText.empty()) {
                line += " (" + Text(city.m_extraText) + ")";
            }
            std::printf("%s\tcity %d\n", line.c_str(), city.m_cityId);
        } while (search.nextCity(city));
        return 0;
    }
    AddressRecord street;
    // The street search takes the city's m_itemId, not the m_cityId that the city listing prints.
    if (!search.findStreetsInCity(platform::Utf8ToWide(argv[3]), city.m_itemId) ||
        !search.nextStreet(street)) {
        std::fprintf(stderr, "findaddr: no street %s in %s\n", argv[3], Text(city.m_name).c_str());
        return 1;
    }
    if (argc == 4) {
        do {
            std::printf("%s\t%s\n", Text(street.m_name).c_str(), Areas(street).c_str());
        } while (search.nextStreet(street));
        return 0;
    }
    // The key points at the name inside street, so street must stay alive and unchanged while the
    // key is in use.
    const AdressSearchImpl::StreetKey key{street.m_idList, &street.m_name, street.m_itemId};
    if (!search.findHouseNumber(key, platform::Utf8ToWide(argv[4]))) {
        std::fprintf(stderr, "findaddr: no number %s in %s\n", argv[4],
                     Text(street.m_name).c_str());
        return 1;
    }
    AddressRecord match;
    // Unlike with cities and streets, no match has been fetched yet, so a plain while loop prints
    // them all. If there is none, nothing is printed and the result is still 0.
    while (search.nextHouseNumberMatch(match)) {
        std::printf("%s %s\t%.5f %.5f\t%s\n", Text(match.m_name).c_str(), argv[4],
                    match.m_houseNumberPos[0], match.m_houseNumberPos[1],
                    Text(match.m_houseNumberAreas).c_str());
    }
    return 0;
}
