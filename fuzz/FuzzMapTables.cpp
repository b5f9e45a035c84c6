// Opens the fixture map with its address data (written once) with one table replaced by
// the bytes (the first byte picks it, fuzzinputs::kMapTables): the address tables, "Info.rte"
// and the map tables the dataset reads for a street search (country codes, federal states,
// signposts, descriptions). A dataset and a street index are opened on it; countries,
// states, postal codes, cities by name, country and state and global points of interest are
// searched, and every object's signposts, description and country read.
#include "addressindex/StreetIndexModule.h"
#include "fuzz/FuzzInputs.h"
#include "mapdata/dataset/MapDataset.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const FixtureMapWriter map(fuzzinputs::Town());
    static const bool written =
        (FixtureMapWriter::WriteFolder(root, L"\\m", FixtureAddressWriter(map).MapFiles()), true);
    if (!written || size < 1)
        return 0;
    const std::wstring table =
        L"\\m\\" +
        std::wstring(fuzzinputs::kMapTables[data[0] % std::size(fuzzinputs::kMapTables)]);
    const std::string before = root.ReadHostFile(table);
    root.WriteHostFile(table, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    {
        BlockCachePtr cache;
        CreateBlockCache(cache, 256);
        MapDatasetPtr dataset;
        CreateDatasets(dataset, cache);
        if (dataset->Open((L"\\m\\" + map.LevelFileName()).c_str(), 0)) {
            StreetIndexPtr index;
            CreateStreetIndex(index, dataset);
            if (index) {
                std::vector<AreaNamePtr> areas;
                index->ListCountries(areas, 0);
                index->ListFederalStates(areas, 49, 0);
                AreaNamePtr area;
                index->GetFederalState(area, 3, 0);
                PostalCodeCursorPtr codes;
                index->FindPostalCodes(codes, L"123", 0);
                for (int i = 0; codes && codes->HasCurrent() && i < 16; ++i)
                    codes->Next();
                for (auto [name, country, state] :
                     {std::tuple{L"B", 0u, 0u}, {L"", 49u, 0u}, {L"E", 49u, 3u}}) {
                    CityCursorPtr cities;
                    index->SearchCities(cities, name, country, state);
                    for (int i = 0; cities && i < 16 && cities->Next(); ++i) {
                        PlaceRecordPtr place;
                        cities->GetCurrent(place);
                    }
                }
                std::set<std::uint32_t> categories;
                index->GetGlobalPoiCategories(categories, 49);
                ResultSourcePtr pois;
                index->SearchGlobalPois(pois, L"T", 49);
            }
            for (std::uint32_t id = 1; id < 48; ++id) {
                std::list<SignpostEntry> signposts;
                dataset->GetSignposts(id, signposts);
                DescriptionTextPtr description;
                dataset->GetDescription(description, id);
                dataset->GetCountryCode(id);
            }
        }
    }
    root.WriteHostFile(table, before);
    return 0;
}
