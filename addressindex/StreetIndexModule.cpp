#include "addressindex/StreetIndexModule.h"

#include "addressindex/NameResultList.h"
#include "addressindex/OverlayHandOff.h"
#include "addressindex/RouteCorridor.h"
#include "addressindex/SearchResultList.h"
#include "addressindex/StreetIndexErrors.h"
#include "addressindex/StreetSearchWorkers.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/ErrorInfo.h"
#include "mapdata/cache/GateSideGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/AreaRecord.h"
#include "platform/crt/WideText.h"

#include <new>

namespace {

// Only the low 16 bits of country, state and language arguments count.
std::uint16_t Low16(std::uint32_t value) {
    return static_cast<std::uint16_t>(value);
}

std::wstring Text(const wchar_t* text) {
    return text != nullptr ? std::wstring(text) : std::wstring();
}

// Area kinds of the places an area reference may name.
constexpr std::int32_t kSecondaryPlaceKind = 20;
constexpr std::int32_t kPrimaryPlaceKinds[] = {1, 2};
constexpr std::uint32_t kNoReference = 0xFFFFFFFFu;
constexpr std::uint32_t kNoAreaReference = 0xFFFFFFFEu;

} // namespace

StreetIndexModule::StreetIndexModule(const MapDatasetPtr& dataset)
    : dataset_(dataset), streets_(std::make_shared<StreetSet>()) {
    BlockCachePtr cache;
    if (dataset_) {
        dataset_->GetBlockCache(cache);
    }
    tables_ = std::make_unique<AddressTables>(cache);
}

StreetIndexModule::~StreetIndexModule() {
    Close();
    streets_.reset();
    tables_.reset();
}

// IStreetIndex

void StreetIndexModule::ListCountries(std::vector<AreaNamePtr>& out, std::uint32_t language) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->ListCountries(out, Low16(language), dataset_.get());
}

void StreetIndexModule::ListFederalStates(std::vector<AreaNamePtr>& out, std::uint32_t country,
                                          std::uint32_t language) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->ListFederalStates(out, Low16(country), Low16(language), dataset_.get());
}

void StreetIndexModule::FindPostalCodes(PostalCodeCursorPtr& out, const wchar_t* prefix,
                                        std::uint32_t country) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->FindPostalCodes(out, Text(prefix), Low16(country));
}

void StreetIndexModule::GetCountry(AreaNamePtr& out, std::uint32_t code, std::uint32_t language) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->GetCountry(out, Low16(code), Low16(language), dataset_.get());
}

void StreetIndexModule::GetFederalState(AreaNamePtr& out, std::uint32_t code,
                                        std::uint32_t language) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->GetFederalState(out, Low16(code), Low16(language), dataset_.get());
}

void StreetIndexModule::GetPostalCodeArea(GeoRectF& out, std::uint32_t country,
                                          const wchar_t* postalCode, std::uint32_t cityId) {
    // Only the tables' own lock: the rectangle is asked while other searches run.
    tables_->GetPostalCodeArea(out, Low16(country), Text(postalCode), cityId);
}

void StreetIndexModule::GetPlaceByAreaReference(PlaceRecordPtr& out, std::uint32_t reference) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out = PlaceRecordPtr();
    if (reference == kNoReference || reference == kNoAreaReference || !dataset_) {
        return;
    }
    MapDatabase* db = dataset_->GetMapDatabase();
    if (db == nullptr) {
        return;
    }
    CriticalSectionGuard dbLock(db->Lock());
    const bool secondary = (reference & 1u) != 0;
    const AreaTree& tree = secondary ? static_cast<const AreaTree&>(db->Areas().NTree())
                                     : static_cast<const AreaTree&>(db->Areas().ETree());
    if (secondary && !tree.IsOpen()) {
        StreetIndexError::Report(StreetIndexError::NoSecondaryAreas, ErrorSeverity::Error);
        return;
    }
    AreaRecord record;
    if (!tree.ReadRecord(reference >> 1, record)) {
        return;
    }
    bool kindFits = secondary ? record.kind == kSecondaryPlaceKind : false;
    if (!secondary) {
        for (std::int32_t kind : kPrimaryPlaceKinds) {
            kindFits = kindFits || record.kind == kind;
        }
    }
    if (!kindFits || record.objectId == 0 || record.objectId == kNoReference) {
        return;
    }
    const std::wstring name = [&record] {
        std::string narrow(record.name != nullptr ? record.name : "", record.nameLength);
        std::wstring wide(narrow.size(), L'\0');
        for (std::size_t i = 0; i < narrow.size(); ++i) {
            wide[i] = AnsiCharToWide(narrow[i]);
        }
        return wide;
    }();
    MapDataset::PostalCodeBuffer postal = {};
    dataset_->GetPostalCode(record.objectId, postal);
    std::wstring postalText(postal, PlaceRecord::kPostalCodeLength);
    postalText.resize(postalText.find(L'\0') == std::wstring::npos ? postalText.size()
                                                                   : postalText.find(L'\0'));
    out = PlaceRecordPtr(new (std::nothrow)
                             PlaceRecord(name, name, record.objectId, reference, postalText,
                                         record.bounds, PlaceRecord::kNoLanguage));
}

bool StreetIndexModule::Open(const wchar_t* mapPath) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    if (!dataset_) {
        return StreetIndexError::Report(StreetIndexError::NoStreetData, ErrorSeverity::Error);
    }
    if (!dataset_->IsOpen()) {
        return StreetIndexError::Report(StreetIndexError::NoMapLoaded, ErrorSeverity::Error);
    }
    if (!dataset_->HasDatabase()) {
        return StreetIndexError::Report(StreetIndexError::NoStreetData, ErrorSeverity::Error);
    }
    CloseLocked();
    const std::wstring path = Text(mapPath);
    if (!tables_->Open(path, tableFlags_)) {
        return false;
    }
    const std::size_t cut = path.find_last_of(L"\\/");
    const std::wstring folder =
        (cut == std::wstring::npos ? std::wstring() : path.substr(0, cut)) + L"\\";
    mount_ = GetMapSfsMount();
    inContainer_ = !mount_.IsEmpty() && mount_->IsMounted(std::wstring());
    // Keys of the previous map's street file would name offsets of another file.
    exStreets_.Clear();
    const std::wstring exStreets = folder + ExStreetFormat::kFileName;
    if (!exStreets_.BuildExStreetIndex(exStreets) && inContainer_) {
        exStreets_.BuildExStreetIndexFromContainer(exStreets);
    }
    lStreets_.Open(folder + LStreetFormat::kFileName);
    lStreets_.SetGeoStreetFlag(tables_->GetGeoStreetFlag() ? 1 : 0);
    return true;
}

bool StreetIndexModule::IsOpenUnlocked() {
    return dataset_ && dataset_->HasDatabase() && tables_->IsCityTableOpen();
}

bool StreetIndexModule::IsOpen() {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    return IsOpenUnlocked();
}

void StreetIndexModule::Close() {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    CloseLocked();
}

void StreetIndexModule::CloseLocked() {
    if (!IsOpenUnlocked()) {
        return;
    }
    StreetSetToChange().Clear();
    tables_->Close();
    lStreets_.Close();
}

void StreetIndexModule::ResetStreetSet() {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    StreetSetToChange().Clear();
}

StreetSet& StreetIndexModule::StreetSetToChange() {
    if (streets_.use_count() > 1) {
        streets_ = std::make_shared<StreetSet>(*streets_);
    }
    return *streets_;
}

bool StreetIndexModule::IsOpenLocked() {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return IsOpenUnlocked();
}

bool StreetIndexModule::HasGeoStreets() {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return IsOpenUnlocked() && tables_->GetGeoStreetFlag();
}

// IStreetSearch

void StreetIndexModule::SetSearchScope(const SearchScope& scope) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    scope_ = scope;
}

SearchScope StreetIndexModule::GetSearchScope() {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return scope_;
}

void StreetIndexModule::GetStreetByKey(SearchResultPtr& out, std::uint32_t key,
                                       std::uint32_t language) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    out = SearchResultPtr();
    if (key == 0 || key == kNoReference) {
        return;
    }
    // Overlay objects are answered by the overmap engine, outside the map-data lock.
    if (OverlayHandOff(dataset_.get()).GetStreetByKey(out, key)) {
        return;
    }
    CriticalSectionGuard lock(GetMapDataLock());
    SearchResultList* street = new (std::nothrow) SearchResultList(this, key, Low16(language));
    if (street != nullptr) {
        out = SearchResultPtr(street);
    }
}

void StreetIndexModule::GetStreet(SearchResultPtr& out, std::uint32_t objectId, const wchar_t* name,
                                  std::int16_t language) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    out = SearchResultPtr();
    if (objectId == 0 || objectId == kNoReference) {
        return;
    }
    if (OverlayHandOff(dataset_.get()).GetStreet(out, objectId)) {
        return;
    }
    CriticalSectionGuard lock(GetMapDataLock());
    SearchResultList* street =
        new (std::nothrow) SearchResultList(this, objectId, Text(name), language);
    if (street != nullptr) {
        out = SearchResultPtr(street);
    }
}

void StreetIndexModule::SearchAlongRoute(ResultSourcePtr& out, const IRoutePtr& route,
                                         std::int32_t width, const wchar_t* name) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    StreetSearchWorkers(*this).SearchAlongRoute(out, route.get(), width, name);
    OverlayHandOff overlays(dataset_.get());
    if (out && overlays.Active()) {
        overlays.AlongRoute(out, GetSearchScope(), GatherRoutePoints(*route), width, name);
    }
}

void StreetIndexModule::SearchByPostalCode(ResultSourcePtr& out, std::uint32_t country,
                                           const wchar_t* postalCode, std::uint32_t cityId,
                                           const wchar_t* name) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    StreetSearchWorkers workers(*this);
    workers.SearchByPostalCode(out, country, postalCode, cityId, name);
    OverlayHandOff overlays(dataset_.get());
    GeoRectF rect{};
    if (out && overlays.Active() &&
        workers.PostalSearchRectangle(rect, country, postalCode, cityId)) {
        overlays.InRect(out, GetSearchScope(), rect, name);
    }
}

void StreetIndexModule::SearchStreetsInCity(ResultSourcePtr& out, std::uint32_t cityId,
                                            const wchar_t* name) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    StreetSearchWorkers(*this).SearchStreetsInCity(out, cityId, name);
    OverlayHandOff overlays(dataset_.get());
    if (out && overlays.Active()) {
        overlays.InArea(out, GetSearchScope(), cityId, name);
    }
}

void StreetIndexModule::SearchNearPoint(ResultSourcePtr& out, const GeoPointF& point,
                                        std::int32_t radius, const wchar_t* name) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    StreetSearchWorkers(*this).SearchNearPoint(out, point, radius, name);
    OverlayHandOff overlays(dataset_.get());
    if (out && overlays.Active()) {
        overlays.NearPoint(out, GetSearchScope(), point, radius, name);
    }
}

void StreetIndexModule::SearchInRect(ResultSourcePtr& out, const GeoRectF& rect,
                                     const wchar_t* name) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    StreetSearchWorkers(*this).SearchInRect(out, rect, name);
    OverlayHandOff overlays(dataset_.get());
    if (out && overlays.Active()) {
        overlays.InRect(out, GetSearchScope(), rect, name);
    }
}

void StreetIndexModule::SearchGlobalPois(ResultSourcePtr& out, const wchar_t* name,
                                         std::uint32_t country) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    StreetSearchWorkers(*this).SearchGlobalPois(out, name, country);
}

bool StreetIndexModule::GetGlobalPoiCategories(std::set<std::uint32_t>& out,
                                               std::uint32_t country) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return tables_->GetGlobalPoiCategories(out, Low16(country));
}

void StreetIndexModule::SearchCities(CityCursorPtr& out, const wchar_t* name, std::uint32_t country,
                                     std::uint32_t federalState) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->SearchCities(out, Text(name), Low16(country), Low16(federalState), *this);
}

void StreetIndexModule::ListCitiesOfArea(CityCursorPtr& out, std::uint32_t areaReference) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->ListCitiesOfArea(out, areaReference, *this);
}

void StreetIndexModule::GetPlace(PlaceRecordPtr& out, std::uint32_t objectId,
                                 std::uint32_t language) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    tables_->GetPlace(out, objectId, Low16(language), dataset_.get());
}

RecordIterator StreetIndexModule::PlaceTableIteratorAt(std::uint32_t n) {
    return tables_->PlaceTableIteratorAt(n);
}

void StreetIndexModule::FindStreetNamesByPostalCode(StreetNameSourcePtr& out, std::uint32_t country,
                                                    const wchar_t* postalCode, const wchar_t* name,
                                                    std::uint32_t cityId) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    StreetSearchWorkers(*this).FindStreetNamesByPostalCode(out, country, postalCode, name, cityId);
}

void StreetIndexModule::FindStreetNamesInCity(StreetNameSourcePtr& out, std::uint32_t cityId,
                                              const wchar_t* name) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    StreetSearchWorkers(*this).FindStreetNamesInCity(out, cityId, name);
}

void StreetIndexModule::MakeStreetNameListFiltered(NameResultPtr& out,
                                                   const std::vector<std::uint32_t>& ids,
                                                   const std::wstring& name,
                                                   const std::wstring& postalCodeFilter,
                                                   std::uint32_t areaId) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out = NameResultPtr();
    if (ids.empty()) {
        return;
    }
    NameResultList* result =
        new (std::nothrow) NameResultList(this, name, ids, postalCodeFilter, areaId);
    if (result != nullptr) {
        out = NameResultPtr(result);
    }
}

void StreetIndexModule::MakeStreetNameList(NameResultPtr& out,
                                           const std::vector<std::uint32_t>& ids,
                                           const wchar_t* name, std::uint32_t areaId) {
    GateSideGuard gate = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out = NameResultPtr();
    if (ids.empty()) {
        return;
    }
    NameResultList* result = new (std::nothrow) NameResultList(this, Text(name), ids, areaId);
    if (result != nullptr) {
        out = NameResultPtr(result);
    }
}

// IStreetIndexExtension

void StreetIndexModule::ReportUnsupported() {
    StreetIndexError::Report(StreetIndexError::NotSupported, ErrorSeverity::Warning);
}

void StreetIndexModule::RefreshExtension() {
    ReportUnsupported();
}

const StreetIndexExtensionRecord* StreetIndexModule::GetExtensionRecord() {
    ReportUnsupported();
    return &extension_;
}

void StreetIndexModule::GetExtensionObject1(StreetIndexObjectPtr& out) {
    ReportUnsupported();
    out = StreetIndexObjectPtr();
}

void StreetIndexModule::GetExtensionObject2(StreetIndexObjectPtr& out) {
    ReportUnsupported();
    out = StreetIndexObjectPtr();
}

void StreetIndexModule::GetExtensionObject3(StreetIndexObjectPtr& out) {
    ReportUnsupported();
    out = StreetIndexObjectPtr();
}

void StreetIndexModule::GetExtensionObject4(StreetIndexObjectPtr& out) {
    ReportUnsupported();
    out = StreetIndexObjectPtr();
}

void StreetIndexModule::GetExtensionObject5(StreetIndexObjectPtr& out) {
    ReportUnsupported();
    out = StreetIndexObjectPtr();
}

// IVersionedModule

IErrorInfo* StreetIndexModule::GetLastModuleError() const {
    return GetThreadErrorInfo();
}

void CreateStreetIndex(StreetIndexPtr& out, const MapDatasetPtr& dataset) {
    out = StreetIndexPtr();
    if (!dataset) {
        return;
    }
    StreetIndexModule* module = new (std::nothrow) StreetIndexModule(dataset);
    if (module == nullptr) {
        return;
    }
    out = StreetIndexPtr(module);
    if (out.IsEmpty()) {
        delete module; // the count record could not be made
        return;
    }
    module->self_ = out.rep();
}
