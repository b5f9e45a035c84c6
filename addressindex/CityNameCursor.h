#pragma once
// The cursors over the cities found by name: in "CitiesByName.fsr" (whose hits are the
// place records themselves), or in "CitiesByCountry.fsr" and
// "CitiesByCountryFederalStates.fsr" (whose hits name their place record by number).
// Each stands on its first city when it is made.

#include "mapdata/address/CityCursor.h"
#include "mapdata/address/IPlaceSearchModule.h"

class CityNameCursor : public CityCursor, private IPlaceSearchModule {
public:
    // The place module serves the dataset and the place table, and its scope as it is
    // now (the cursor keeps a copy, so a later scope change does not reach it); the area
    // readers are those of the map's two area trees.
    CityNameCursor(IPlaceSearchModule& places, const NameSearchCursor& hits,
                   const DataFileReader& primary, const DataFileReader& secondary,
                   bool hitsNamePlaces);

    bool Next() override;
    void GetCurrent(PlaceRecordPtr& out) override { out = currentPlace; }
    bool HasCurrent() override { return nameCursor.IsValid(); }

private:
    MapDataset* GetPlaceDataset() override { return places_.GetPlaceDataset(); }
    const SearchScope& GetPlaceSearchScope() override { return scope_; }
    RecordIterator PlaceTableIteratorAt(std::uint32_t n) override {
        return places_.PlaceTableIteratorAt(n);
    }

    // Loads the place of the current hit; false when there is none.
    bool Load();

    IPlaceSearchModule& places_;
    SearchScope scope_;
    bool hitsNamePlaces_;
};

// The cursors of the two city tables keyed by a code.
using CountryCityCursor = CityNameCursor;
using FederalStateCityCursor = CityNameCursor;
