#include "addressindex/AddressTables.h"

#include "addressindex/AddressKeys.h"
#include "addressindex/AreaNameRecord.h"
#include "addressindex/AreaPlaceCursor.h"
#include "addressindex/CityNameCursor.h"
#include "addressindex/StreetIndexErrors.h"
#include "framework/config/ProfileFunctions.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/storage/LittleEndian.h"
#include "mapdata/database/AreaIndexFormat.h"
#include "mapdata/database/AreaRecord.h"
#include "mapdata/database/MapDatabaseFormat.h"
#include "mapdata/database/NameConversion.h"
#include "mapdata/dataset/CoordinateSignMode.h"
#include "mapdata/dataset/MapDataset.h"
#include "platform/crt/WideText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

namespace {

using namespace AddressTableLayout;

template <std::size_t N> bool HasTypes(const IndexFile& file, const std::uint16_t (&types)[N]) {
    return file.HasKeyTypes(types, N);
}

// The folder of a map path: up to its last separator, then "\".
std::wstring MapFolder(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring(L"\\") : path.substr(0, cut) + L"\\";
}

bool OpenTable(IndexFile& file, const std::wstring& path, bool inContainer) {
    return inContainer ? file.OpenInContainer(path.c_str()) : file.Open(path.c_str());
}

// The map-kind word with which geo streets are enabled.
constexpr std::uint32_t kGeoStreetMapKind = 1;

// Hands a new object to its counted pointer. Out of memory (no object, or no count record
// for it) the pointer stays empty: an empty result, as for data that holds nothing.
template <class Ptr, class T> void Hand(Ptr& out, T* object) {
    out = Ptr(object);
    if (object != nullptr && out.IsEmpty()) {
        delete object;
    }
}

} // namespace

std::wstring GlobalPoiName(const std::uint8_t* record, std::uint32_t recordSize) {
    if (record == nullptr || recordSize <= kPoiNameOffset) {
        return std::wstring();
    }
    const std::uint32_t room = std::min(recordSize - kPoiNameOffset, AddressKeys::kNameBytes);
    const char* name = reinterpret_cast<const char*>(record + kPoiNameOffset);
    std::string narrow(name, std::find(name, name + room, '\0'));
    std::wstring wide(narrow.size(), L'\0');
    wide.resize(AnsiToWide(wide.data(), narrow.c_str(), wide.size()));
    return wide;
}

AddressTables::AddressTables(const BlockCachePtr& cache)
    : citiesByName_(cache), citiesByCountry_(cache), citiesByState_(cache), globalPois_(cache),
      postalLayout_(PostalLayout::kNone), postalCodes_(cache) {}

AddressTables::~AddressTables() {
    Close();
}

bool AddressTables::Open(const std::wstring& mapPath, std::uint32_t& flags) {
    using namespace AddressTableFiles;
    CriticalSectionGuard lock(lock_);
    mount_ = GetMapSfsMount();
    const std::wstring folder = MapFolder(mapPath);
    const bool inContainer = !mount_.IsEmpty() && mount_->IsMounted(std::wstring());

    if (!OpenTable(citiesByName_, folder + kCitiesByName, inContainer) ||
        !HasTypes(citiesByName_, kCitiesByNameFields)) {
        citiesByName_.Close();
        return StreetIndexError::Report(StreetIndexError::NoCityTable, ErrorSeverity::Error);
    }

    postalLayout_ = PostalLayout::kNone;
    if (OpenTable(postalCodes_, folder + kPostalCodes, inContainer)) {
        if (HasTypes(postalCodes_, kPostalLayout0)) {
            postalLayout_ = 0;
        } else if (HasTypes(postalCodes_, kPostalLayout1)) {
            postalLayout_ = 1;
        } else if (HasTypes(postalCodes_, kPostalLayout2)) {
            postalLayout_ = 2;
        } else if (HasTypes(postalCodes_, kPostalLayout3)) {
            postalLayout_ = 3;
        } else {
            postalCodes_.Close();
        }
    }
    auto setBit = [&flags](std::uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; };
    setBit(StreetTableFlags::kPostalCodes, postalCodes_.IsOpen());

    auto openChecked = [&](IndexFile& file, const wchar_t* name, const std::uint16_t* types,
                           std::uint32_t n) {
        if (OpenTable(file, folder + name, inContainer) && !file.HasKeyTypes(types, n)) {
            file.Close();
        }
        return file.IsOpen();
    };
    setBit(StreetTableFlags::kGlobalPois,
           openChecked(globalPois_, kGlobalPois, kGlobalPoiFields, std::size(kGlobalPoiFields)));
    setBit(StreetTableFlags::kCitiesByCountry,
           openChecked(citiesByCountry_, kCitiesByCountry, kCitiesByCodeFields,
                       std::size(kCitiesByCodeFields)));
    setBit(StreetTableFlags::kCitiesByState,
           openChecked(citiesByState_, kCitiesByState, kCitiesByCodeFields,
                       std::size(kCitiesByCodeFields)));

    const std::wstring info = folder + kInfo;
    const int geo = inContainer ? GetIniIntEx(kInfoSection, kGeoStreetsKey, info, 1, true)
                                : GetIniInt(kInfoSection, kGeoStreetsKey, info, 1);
    geoStreets_ = geo == 1 && GetCoordinateSignMode() == kGeoStreetMapKind;
    setBit(StreetTableFlags::kGeoStreets, geoStreets_);
    return true;
}

void AddressTables::Close() {
    // GetPostalCodeArea runs under this lock alone: a close must not pull the table away
    // from under it.
    CriticalSectionGuard lock(lock_);
    citiesByName_.Close();
    citiesByCountry_.Close();
    citiesByState_.Close();
    postalCodes_.Close();
    globalPois_.Close();
}

void AddressTables::ListCountries(std::vector<AreaNamePtr>& out, std::uint16_t language,
                                  MapDataset* dataset) {
    CriticalSectionGuard lock(lock_);
    out.clear();
    std::uint32_t info = 0;
    if (dataset != nullptr) {
        dataset->GetTableFlags(info);
    }
    if ((info & MapTableFlags::kCountries) == 0) {
        StreetIndexError::Report(StreetIndexError::NoCountries, ErrorSeverity::Warning);
        return;
    }
    for (std::uint16_t code = 0; code <= kLastCountry; ++code) {
        AreaNamePtr record;
        GetAreaName(record, true, code, language, dataset);
        if (record) {
            out.push_back(record);
        }
    }
}

void AddressTables::ListFederalStates(std::vector<AreaNamePtr>& out, std::uint16_t country,
                                      std::uint16_t language, MapDataset* dataset) {
    CriticalSectionGuard lock(lock_);
    out.clear();
    std::uint32_t info = 0;
    if (dataset != nullptr) {
        dataset->GetTableFlags(info);
    }
    if ((info & MapTableFlags::kFederalStates) == 0) {
        StreetIndexError::Report(StreetIndexError::NoFederalStates, ErrorSeverity::Warning);
        return;
    }
    for (std::uint32_t n = kFirstStateIndex; n <= kLastStateIndex; ++n) {
        AreaNamePtr record;
        GetAreaName(record, false, static_cast<std::uint16_t>(country * 256u + n), language,
                    dataset);
        if (record) {
            out.push_back(record);
        }
    }
}

void AddressTables::GetCountry(AreaNamePtr& out, std::uint16_t code, std::uint16_t language,
                               MapDataset* dataset) {
    GetAreaName(out, true, code, language, dataset);
}

void AddressTables::GetFederalState(AreaNamePtr& out, std::uint16_t code, std::uint16_t language,
                                    MapDataset* dataset) {
    GetAreaName(out, false, code, language, dataset);
}

void AddressTables::GetAreaName(AreaNamePtr& out, bool country, std::uint16_t code,
                                std::uint16_t language, MapDataset* dataset) {
    out = AreaNamePtr();
    std::uint32_t info = 0;
    if (dataset != nullptr) {
        dataset->GetTableFlags(info);
    }
    MapDatabase* db = dataset != nullptr ? dataset->GetMapDatabase() : nullptr;
    if ((info & (country ? MapTableFlags::kCountries : MapTableFlags::kFederalStates)) == 0 ||
        db == nullptr) {
        StreetIndexError::Report(country ? StreetIndexError::NoCountries
                                         : StreetIndexError::NoFederalStates,
                                 ErrorSeverity::Warning);
        return;
    }
    std::wstring name;
    std::wstring nativeName;
    bool found = false;
    bool any = false;
    std::uint16_t nativeLanguage = language;
    {
        CriticalSectionGuard dbLock(db->Lock());
        IndexFile& table = country ? db->Countries() : db->FederalStates();
        std::uint8_t key[2];
        WriteLe16(key, code);
        for (KeyIterator at = table.Find(key, sizeof key, false); at.IsValid(); at.Next()) {
            if (at.RecordSize() < MapDatabaseFormat::kCodedNameOffset + 1) {
                continue;
            }
            any = true;
            const std::int16_t recordLanguage =
                ReadLeInt16(at.Record() + MapDatabaseFormat::kCodedNameValueOffset);
            const char* text =
                reinterpret_cast<const char*>(at.Record() + MapDatabaseFormat::kCodedNameOffset);
            const std::uint32_t room = at.RecordSize() - MapDatabaseFormat::kCodedNameOffset;
            const auto wide =
                ConvertNameToWide(text, text + std::min(room, MapDatabaseFormat::kTypeNameSize));
            const std::wstring converted = wide ? std::wstring(wide.get()) : std::wstring();
            if (recordLanguage == static_cast<std::int16_t>(language)) {
                name = converted;
                found = true;
            }
            if (recordLanguage >= kNativeLanguageBase) {
                nativeName = converted;
                nativeLanguage = static_cast<std::uint16_t>(recordLanguage - kNativeLanguageBase);
            }
        }
    }
    if (!any) {
        return;
    }
    const auto kind = country ? AreaNameRecord::Kind::Country : AreaNameRecord::Kind::FederalState;
    if (found) {
        Hand(out,
             new (std::nothrow) AreaNameRecord(kind, dataset, name, nativeName, code, language));
    } else {
        Hand(out, new (std::nothrow)
                      AreaNameRecord(kind, dataset, nativeName, nativeName, code, nativeLanguage));
    }
}

std::vector<std::uint8_t> AddressTables::PostalKey(std::uint16_t country, const std::wstring& code,
                                                   bool prefix) const {
    std::vector<std::uint8_t> key;
    if (postalLayout_ == 2 || postalLayout_ == 3) {
        key.push_back(static_cast<std::uint8_t>(country));
        key.push_back(static_cast<std::uint8_t>(country >> 8));
    }
    // The code as a 16-byte text field; a prefix counts only up to the text's end.
    const auto narrow = NarrowKeyName(code);
    const auto end = narrow.begin() + PostalLayout::kCodeSize;
    key.insert(key.end(), narrow.begin(), prefix ? std::find(narrow.begin(), end, 0) : end);
    return key;
}

void AddressTables::GetPostalCodeArea(GeoRectF& out, std::uint16_t country,
                                      const std::wstring& postalCode, std::uint32_t cityId) {
    CriticalSectionGuard lock(lock_);
    out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    if (!postalCodes_.IsOpen()) {
        StreetIndexError::Report(StreetIndexError::NoPostalCodes, ErrorSeverity::Warning);
        return;
    }
    const std::vector<std::uint8_t> key = PostalKey(country, postalCode, false);
    // The find also answers codes that merely begin with the text.
    const auto wanted = NarrowKeyName(postalCode);
    const auto wantedEnd = std::find(wanted.begin(), wanted.begin() + PostalLayout::kCodeSize, 0);
    const bool anyCity = cityId == 0xFFFFFFFFu || cityId == 0xFFFFFFFEu;
    bool first = true;
    for (KeyIterator at =
             postalCodes_.Find(key.data(), static_cast<std::uint32_t>(key.size()), false);
         at.IsValid(); at.Next()) {
        const PresentedPostalCode record = PresentPostalCodeRecord(at, postalLayout_);
        const auto code = record.begin() + PostalLayout::kCodeOffset;
        const auto codeEnd = std::find(code, code + PostalLayout::kCodeSize, 0);
        if (!std::equal(code, codeEnd, wanted.begin(), wantedEnd)) {
            continue;
        }
        const GeoRectF rect = PostalCodeRectangle(record);
        if (!anyCity) {
            if (PostalCodeCity(record) == cityId) {
                out = rect;
                return;
            }
            continue;
        }
        if (first) {
            out = rect;
            first = false;
        } else {
            out = GeoRectF{std::min(out.x0, rect.x0), std::min(out.y0, rect.y0),
                           std::max(out.x1, rect.x1), std::max(out.y1, rect.y1)};
        }
    }
}

void AddressTables::FindPostalCodes(PostalCodeCursorPtr& out, const std::wstring& prefix,
                                    std::uint16_t country) {
    CriticalSectionGuard lock(lock_);
    out = PostalCodeCursorPtr();
    if (!postalCodes_.IsOpen()) {
        StreetIndexError::Report(StreetIndexError::NoPostalCodes, ErrorSeverity::Error);
        return;
    }
    const std::vector<std::uint8_t> key = PostalKey(country, prefix, true);
    // An empty key (no country, no text) matches every record.
    const std::uint8_t none = 0;
    const TypedKeyIterator found(postalCodes_.Find(key.empty() ? &none : key.data(),
                                                   static_cast<std::uint32_t>(key.size()), false),
                                 postalCodes_.KeyFields());
    Hand(out, new (std::nothrow) PostalCodeCursor(found, postalLayout_, country));
}

void AddressTables::SearchCities(CityCursorPtr& out, const std::wstring& name,
                                 std::uint16_t country, std::uint16_t federalState,
                                 IPlaceSearchModule& module) {
    out = CityCursorPtr();
    const SearchScope& scope = module.GetPlaceSearchScope();
    const bool keepDigraphs = scope.flags[SearchScope::kFlagCitySearch] != 0;
    NameSearchCursor hits;
    bool hitsNamePlaces = true;
    {
        CriticalSectionGuard lock(lock_);
        if (country == 0) {
            hits = SearchCityNames(citiesByName_, name, scope.matchMode, keepDigraphs);
            hitsNamePlaces = false;
        } else if (federalState == 0) {
            if (!citiesByCountry_.IsOpen()) {
                StreetIndexError::Report(StreetIndexError::NoCitiesByCountry,
                                         ErrorSeverity::Warning);
                return;
            }
            hits = SearchCityNamesOfCountry(citiesByCountry_, country, name, scope.matchMode,
                                            keepDigraphs);
        } else {
            if (!citiesByState_.IsOpen()) {
                StreetIndexError::Report(StreetIndexError::NoCitiesByState, ErrorSeverity::Warning);
                return;
            }
            hits = SearchCityNamesOfFederalState(citiesByState_, federalState, name,
                                                 scope.matchMode, keepDigraphs);
        }
    }
    DataFileReader primary;
    DataFileReader secondary;
    if (MapDataset* dataset = module.GetPlaceDataset()) {
        if (MapDatabase* db = dataset->GetMapDatabase()) {
            primary = DataFileReader(db->Areas().ETree().File());
            secondary = DataFileReader(db->Areas().NTree().File());
        }
    }
    Hand(out, new (std::nothrow) CityNameCursor(module, hits, primary, secondary, hitsNamePlaces));
}

bool AddressTables::GetGlobalPoiCategories(std::set<std::uint32_t>& out, std::uint16_t country) {
    out.clear();
    if (!globalPois_.IsOpen()) {
        return false;
    }
    for (RecordIterator at = globalPois_.IteratorAt(0); at.IsValid(); at.Next()) {
        if (at.RecordSize() < kPoiNameOffset) {
            continue;
        }
        if (country == 0 || ReadLe16(at.Record() + kPoiCountryOffset) == country) {
            out.insert(ReadLe16(at.Record() + kPoiCategoryOffset));
        }
    }
    return !out.empty();
}

void AddressTables::ListCitiesOfArea(CityCursorPtr& out, std::uint32_t areaReference,
                                     IPlaceSearchModule& module) {
    out = CityCursorPtr();
    MapDataset* dataset = module.GetPlaceDataset();
    MapDatabase* db = dataset != nullptr ? dataset->GetMapDatabase() : nullptr;
    if (db == nullptr) {
        return;
    }
    const std::int32_t kind = dataset->GetAreaKind(areaReference);
    if (kind == AreaIndexFormat::kStateKind || kind == AreaIndexFormat::kCountryKind) {
        const bool state = kind == AreaIndexFormat::kStateKind;
        // Coded areas carry their code as their name.
        std::uint32_t code = 0;
        {
            CriticalSectionGuard dbLock(db->Lock());
            AreaRecord record;
            if (db->Areas().ETree().ReadRecord(areaReference >> 1, record)) {
                for (std::uint32_t i = 0; i < record.nameLength && i < 5; ++i) {
                    const char c = record.name[i];
                    if (c < '0' || c > '9') {
                        break;
                    }
                    code = code * 10 + static_cast<std::uint32_t>(c - '0');
                }
            }
        }
        const SearchScope& scope = module.GetPlaceSearchScope();
        const bool keepDigraphs = scope.flags[SearchScope::kFlagCitySearch] != 0;
        NameSearchCursor hits;
        {
            CriticalSectionGuard lock(lock_);
            NameIndexFile& table = state ? citiesByState_ : citiesByCountry_;
            if (!table.IsOpen()) {
                StreetIndexError::Report(state ? StreetIndexError::NoCitiesByState
                                               : StreetIndexError::NoCitiesByCountry,
                                         ErrorSeverity::Warning);
                return;
            }
            hits =
                state ? SearchCityNamesOfFederalState(table, static_cast<std::uint16_t>(code),
                                                      std::wstring(), scope.matchMode, keepDigraphs)
                      : SearchCityNamesOfCountry(table, static_cast<std::uint16_t>(code),
                                                 std::wstring(), scope.matchMode, keepDigraphs);
        }
        Hand(out, new (std::nothrow)
                      CityNameCursor(module, hits, DataFileReader(db->Areas().ETree().File()),
                                     DataFileReader(db->Areas().NTree().File()), true));
        return;
    }
    GeoRectF bounds{};
    dataset->GetAreaBounds(bounds, areaReference);
    const GeoRect rect{static_cast<std::int32_t>(std::lround(bounds.x0 * 1e6)),
                       static_cast<std::int32_t>(std::lround(bounds.y0 * 1e6)),
                       static_cast<std::int32_t>(std::lround(bounds.x1 * 1e6)),
                       static_cast<std::int32_t>(std::lround(bounds.y1 * 1e6))};
    Hand(out, new (std::nothrow) AreaPlaceCursor(*this, dataset, rect));
}

void AddressTables::GetPlace(PlaceRecordPtr& out, std::uint32_t objectId, std::uint16_t language,
                             MapDataset* dataset) {
    out = PlaceRecordPtr();
    if (dataset == nullptr) {
        return;
    }
    const MapObjectEntry entry = dataset->GetObjectEntry(objectId);
    if (entry == MapObjectEntry() || entry.typeLetter != 't') {
        return;
    }
    std::uint32_t areaReference = PlaceRecord::kNoAreaReference;
    GeoRectF rect{0.0f, 0.0f, 0.0f, 0.0f};
    if ((entry.attributes & 1u) != 0) {
        areaReference = dataset->GetAreaReference(objectId);
        if (areaReference == 0xFFFFFFFFu || areaReference == 0xFFFFFFFEu) {
            return;
        }
        dataset->GetAreaBounds(rect, areaReference);
    } else {
        const IMapObjectPtr object = dataset->GetMapObject(objectId);
        if (object) {
            rect = GeoRectF::FromMicroDegrees(*object->GetBoundsRef());
        }
    }
    std::vector<std::pair<std::wstring, std::uint16_t>> names;
    dataset->GetNameList(entry.nameRef, names);
    std::wstring firstName = names.empty() ? std::wstring() : names.front().first;
    std::wstring name = firstName;
    std::uint16_t nameLanguage = names.empty() ? PlaceRecord::kNoLanguage : names.front().second;
    for (const auto& [text, lang] : names) {
        if (lang == language) {
            name = text;
            nameLanguage = lang;
            break;
        }
    }
    MapDataset::PostalCodeBuffer postal = {};
    dataset->GetPostalCode(objectId, postal);
    Hand(out, new (std::nothrow) PlaceRecord(
                  name, firstName, objectId, areaReference,
                  std::wstring(postal,
                               std::find(postal, postal + PlaceRecord::kPostalCodeLength, L'\0')),
                  rect, nameLanguage));
}

KeyIterator AddressTables::FindGlobalPoiPrefix(std::uint16_t country, std::uint16_t category,
                                               const std::wstring& name) const {
    if (!globalPois_.IsOpen()) {
        return KeyIterator();
    }
    return FindGlobalPois(globalPois_, country, category, name, true);
}

RecordIterator AddressTables::GlobalPoiIteratorAt(std::uint32_t n) const {
    if (!globalPois_.IsOpen()) {
        return RecordIterator();
    }
    return globalPois_.IteratorAt(n);
}
