#include "mapdata/address/PlaceRecordLoader.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/address/PlaceTable.h"
#include "mapdata/dataset/MapDataset.h"
#include "platform/crt/WideText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Place references: bit 0 set, the rest is the place's map object id; bit 0 clear, the
// rest is an area reference, whose bit 1 (bit 0 of the area reference) names the N tree.
constexpr std::uint32_t kObjectReference = 1;
constexpr std::uint32_t kNTreeReference = 2;
constexpr std::uint32_t kNoReference = 0xFFFFFFFF;
constexpr std::uint32_t kNoObject = 0xFFFFFFFF;
// Place classes up to this take their display name from the map's name file.
constexpr std::uint16_t kNamedClassLimit = 100;

// The place cursor stepping past small places on this thread: its own next-hit operation
// comes back through the place loading, which must then leave the loading to the stepping
// loop instead of stepping again (a run of thousands of small places would otherwise nest
// as deep, loading each record twice).
thread_local const CityCursor* tSteppingCursor = nullptr;

// A place record long enough for the fields read here.
bool HasPlaceRecord(const RecordIterator& it) {
    return it.IsValid() && it.RecordSize() >= PlaceTable::kRecordSize;
}

std::int16_t PlaceClass(const RecordIterator& it) {
    return ReadLeInt16(it.Record() + PlaceTable::kClassOffset);
}

// Steps the cursor past places of a class below 100; false when the hits end first.
bool StepPastSmallPlaces(CityCursor& source) {
    while (PlaceClass(source.placeTable) < PlaceTable::kSmallPlaceClassLimit) {
        const CityCursor* outer = tSteppingCursor;
        tSteppingCursor = &source;
        const bool more = source.Next();
        tSteppingCursor = outer;
        if (!more || !HasPlaceRecord(source.placeTable)) {
            return false;
        }
    }
    return true;
}

// The area record the reader stands on, when it is there and holds `size` bytes.
const std::uint8_t* PresentAreaRecord(const DataFileReader& reader, bool present,
                                      std::uint32_t size) {
    if (!present || reader.Data() == nullptr || reader.BytesLeftInPage() < size) {
        return nullptr;
    }
    const std::uint8_t* p = reader.Data();
    const std::uint32_t length = ReadLe16(p);
    return length >= size ? p : nullptr;
}

std::wstring PlaceName(const std::uint8_t* record) {
    const char* text = reinterpret_cast<const char*>(record + PlaceTable::kNameOffset);
    const std::string narrow(text, strnlen(text, PlaceTable::kNameSize));
    std::wstring wide(narrow.size(), L'\0');
    wide.resize(AnsiToWide(wide.data(), narrow.c_str(), wide.size()));
    return wide;
}

// The object's name without markers and alternatives, as the name file reads it with its
// alternatives stripped: the first component of the first part. The dataset hands out
// the full name, whose parts are joined with "\", a cut the stripping makes anyway.
std::wstring DisplayName(MapDataset& dataset, std::uint32_t objectId) {
    std::wstring name;
    // An id without an entry reads as the empty entry, whose name reference 0 would name
    // another object's name.
    const MapObjectEntry entry = dataset.GetObjectEntry(objectId);
    if (entry == MapObjectEntry() || !dataset.GetObjectName(entry.nameRef, name)) {
        return std::wstring();
    }
    if (!name.empty() && (name[0] == L'/' || name[0] == L'\\' || name[0] == L'~')) {
        name.erase(0, 1);
    }
    const std::size_t cut = name.find_first_of(L"~\\/", 1);
    if (cut != std::wstring::npos) {
        name.resize(cut);
    }
    const std::size_t tilde = name.find(L'~');
    if (tilde != std::wstring::npos) {
        name.erase(0, tilde + 1);
    }
    return name;
}

} // namespace

bool LoadPlaceRecord(CityCursor& source, IPlaceSearchModule& module) {
    if (!HasPlaceRecord(source.placeTable)) {
        return false;
    }
    if (tSteppingCursor == &source) {
        return true; // the stepping loop below loads the record it stops on
    }
    if (module.GetPlaceSearchScope().SkipsSmallPlaces() && !StepPastSmallPlaces(source)) {
        return false;
    }
    MapDataset* dataset = module.GetPlaceDataset();
    const std::uint8_t* record = source.placeTable.Record();

    // The object and, for an area, its record in one of the area trees.
    const std::uint32_t reference = ReadLe32(record + PlaceTable::kReferenceOffset);
    std::uint32_t objectId = reference >> 1;
    std::uint32_t kept = kNoReference;
    GeoRectF rect{0.0f, 0.0f, 0.0f, 0.0f};
    if ((reference & kObjectReference) == 0) {
        const bool nTree = (reference & kNTreeReference) != 0;
        DataFileReader& reader = nTree ? source.secondaryAreas : source.primaryAreas;
        const bool present = reader.SeekRecord(reference >> 2);
        const std::uint32_t idAt =
            nTree ? PlaceAreaRecord::kNObjectIdOffset : PlaceAreaRecord::kEObjectIdOffset;
        const std::uint32_t boundsAt =
            nTree ? PlaceAreaRecord::kNBoundsOffset : PlaceAreaRecord::kEBoundsOffset;
        const std::uint8_t* area = PresentAreaRecord(reader, present, idAt + 4);
        objectId = area != nullptr ? ReadLe32(area + idAt) : kNoObject;
        kept = reference >> 1;
        area = PresentAreaRecord(reader, present, boundsAt + PlaceAreaRecord::kBoundsSize);
        if (area != nullptr && reader.GetOffset() != DataFileReader::kNoRecord) {
            rect = GeoRectF{ReadLeFloat(area + boundsAt), ReadLeFloat(area + boundsAt + 4),
                            ReadLeFloat(area + boundsAt + 8), ReadLeFloat(area + boundsAt + 12)};
        }
    } else {
        source.primaryAreas.SeekRecord(DataFileReader::kNoRecord);
    }

    std::wstring displayName;
    MapDataset::PostalCodeBuffer postal = {};
    const std::wstring placeName = PlaceName(record);
    const std::uint16_t placeClass = static_cast<std::uint16_t>(PlaceClass(source.placeTable));
    if (dataset != nullptr) {
        if (rect.IsEmpty()) {
            const IMapObjectPtr object = dataset->GetMapObject(objectId);
            if (object) {
                rect = GeoRectF::FromMicroDegrees(*object->GetBoundsRef());
            }
        }
        if (placeClass <= kNamedClassLimit) {
            displayName = DisplayName(*dataset, objectId);
        }
        dataset->GetPostalCode(objectId, postal);
    }
    if (placeClass > kNamedClassLimit) {
        displayName = placeName;
    }

    source.currentPlace = PlaceRecordPtr(new PlaceRecord(
        placeName, displayName, objectId, kept,
        std::wstring(postal, std::find(postal, postal + MapDataset::kPostalCodeLength, L'\0')),
        rect, placeClass));
    return true;
}

bool SeekAndLoadPlaceRecord(CityCursor& source, IPlaceSearchModule& module) {
    const NameSearchCursor& hit = source.nameCursor;
    if (!hit.IsValid() ||
        hit.RecordSize() < PlaceTable::kHitRecordNumberOffset + sizeof(std::uint32_t)) {
        return false;
    }
    source.placeTable =
        module.PlaceTableIteratorAt(ReadLe32(hit.Record() + PlaceTable::kHitRecordNumberOffset));
    return LoadPlaceRecord(source, module);
}
