#pragma once
// The street index's cursor over the places found by name: the name search hits point
// into the place table, whose current record the map data turns into the cursor's
// current PlaceRecord. Next moves to the next hit and loads it.

#include "mapdata/address/PlaceRecord.h"
#include "mapdata/cache/DataFileReader.h"
#include "mapdata/index/NameSearchCursor.h"
#include "mapdata/index/RecordIterator.h"

class StreetIndexModule;

class CityCursor {
public:
    virtual ~CityCursor() = default;
    // Moves to the next hit and loads its place; false when there is none.
    virtual bool Next() = 0;
    virtual void GetCurrent(PlaceRecordPtr& out) = 0;
    virtual bool HasCurrent() = 0;

    // The state the place loading works on.
    StreetIndexModule* module = nullptr; // the map dataset, the place table, the scope
    DataFileReader primaryAreas;         // area records of the E tree ("EAreaI.tre")
    DataFileReader secondaryAreas;       // area records of the N tree ("NAreaI.tre")
    NameSearchCursor nameCursor;         // the current name hit
    RecordIterator placeTable;           // the place table at the hit's record
    PlaceRecordPtr currentPlace;
};
