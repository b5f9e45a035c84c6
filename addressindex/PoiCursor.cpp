#include "addressindex/PoiCursor.h"

#include "addressindex/AddressTables.h"
#include "addressindex/SearchResultList.h"
#include "addressindex/StreetIndexModule.h"
#include "framework/storage/LittleEndian.h"

#include <new>

PoiCursor::PoiCursor(StreetIndexModule* module, const KeyIterator& found)
    : module_(module), at_(found),
      skipSmall_(module != nullptr && module->GetSearchScope().SkipsSmallPlaces()) {
    Skip();
}

void PoiCursor::Skip() {
    using namespace AddressTableLayout;
    while (at_.IsValid()) {
        const bool complete = at_.RecordSize() >= kPoiRecordSize;
        if (complete && (!skipSmall_ ||
                         ReadLeInt16(at_.Record() + kPoiLanguageOffset) >= kNativeLanguageBase)) {
            return;
        }
        at_.Next(); // a record too short for its fields is passed over
    }
}

bool PoiCursor::Next() {
    if (!at_.IsValid()) {
        return false;
    }
    at_.Next();
    Skip();
    return at_.IsValid();
}

void PoiCursor::GetCurrent(SearchResultPtr& out) {
    using namespace AddressTableLayout;
    out = SearchResultPtr();
    if (!at_.IsValid()) {
        return;
    }
    const std::uint8_t* record = at_.Record();
    SearchResultList* street = new (std::nothrow) SearchResultList(
        module_, ReadLe32(record + kPoiObjectOffset), GlobalPoiName(record, at_.RecordSize()),
        ReadLeInt16(record + kPoiLanguageOffset));
    if (street != nullptr) {
        out = SearchResultPtr(street);
    }
}
