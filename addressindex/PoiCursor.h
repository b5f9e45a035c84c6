#pragma once
// The global points of interest of a key-prefix search of "GlobalPois.fsr", handed out as
// street results one at a time; with the scope's small-place switch on, only records of a
// language code of 100 or more.

#include "addressindex/IResultSource.h"
#include "addressindex/detail/ModuleRef.h"
#include "mapdata/index/KeyIterator.h"

class StreetIndexModule;

class PoiCursor : public IResultSource {
public:
    // Stands on the first acceptable record.
    PoiCursor(StreetIndexModule* module, const KeyIterator& found);

    bool Next() override;
    // A new street result of the record each call: its object, name and language.
    void GetCurrent(SearchResultPtr& out) override;
    bool HasCurrent() override { return at_.IsValid(); }

private:
    void Skip();

    ModuleRef module_;
    KeyIterator at_;
    bool skipSmall_;
};
