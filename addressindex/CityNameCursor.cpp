#include "addressindex/CityNameCursor.h"

#include "mapdata/address/PlaceRecordLoader.h"

CityNameCursor::CityNameCursor(IPlaceSearchModule& places, const NameSearchCursor& hits,
                               const DataFileReader& primary, const DataFileReader& secondary,
                               bool hitsNamePlaces)
    : places_(places), scope_(places.GetPlaceSearchScope()), hitsNamePlaces_(hitsNamePlaces) {
    nameCursor = hits;
    primaryAreas = primary;
    secondaryAreas = secondary;
    Load();
}

bool CityNameCursor::Load() {
    if (!nameCursor.IsValid()) {
        return false;
    }
    if (hitsNamePlaces_) {
        return SeekAndLoadPlaceRecord(*this, *this);
    }
    placeTable = nameCursor;
    return LoadPlaceRecord(*this, *this);
}

bool CityNameCursor::Next() {
    if (!nameCursor.IsValid()) {
        return false;
    }
    nameCursor.Next();
    return Load();
}
