// Seeds of the navigation library's targets: target files written by the storage itself.
#include "fuzz/seeds/SeedCorpus.h"
#include "navlib/TargetStorageImpl.h"
#include "tests/support/platform/TempDeviceRoot.h"

namespace fuzzseeds {

void AddStoredTargetSeeds(Corpus& corpus) {
    const std::string target = "FuzzStoredTargets";
    TempDeviceRoot root;
    {
        TargetStorageImpl storage(nullptr, L"\\recent.txt");
        StoredTargetHandle street = StoredTargetRecord::Make(nullptr);
        street->label = L"Home | Office";
        street->countryId = 49;
        street->federalStateId = 3;
        street->cityPostalCode = L"12345";
        street->cityName = L"Bramwick";
        street->streetName = L"[12]";
        street->houseNumber = L"3";
        street->x = 13.405f;
        street->y = 52.501f;
        street->geoStreetName = L"Main St";
        street->cityX = 13.42f;
        street->cityY = 52.515f;
        StoredTargetHandle poi = StoredTargetRecord::Make(nullptr);
        poi->countryId = 7;
        poi->cityName = L"Nordby";
        poi->indexPoiName = L"Station";
        poi->indexPoiType = 7010;
        poi->x = 13.75f;
        poi->y = 52.74f;
        storage.addStoredTarget(street, true);
        storage.addStoredTarget(poi, true);
        storage.addStoredTarget(StoredTargetRecord::Make(nullptr), true);
        storage.save();
    }
    const std::string file = root.ReadHostFile(L"\\recent.txt");
    corpus.Add(target, "recent", file);
    corpus.Add(target, "recent.cut", Cut(file));
    // The older 13-field form.
    corpus.Add(target, "old",
               std::string("-|-|49|-|Bramwick|-|Main Street|-|-|-|13.40500|"
                           "52.50100|-|\r\n"));
}

} // namespace fuzzseeds
