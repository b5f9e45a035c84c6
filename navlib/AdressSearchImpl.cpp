#include "navlib/AdressSearchImpl.h"

#include "framework/config/CProfileManager.h"
#include "framework/core/TraceHook.h"
#include "framework/geo/GeoMath.h"
#include "framework/geo/HouseNumber.h"
#include "mapdata/address/AddressPosition.h"
#include "navlib/NavLibCore.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

constexpr std::uint8_t kMatchInner = 2;

std::uint32_t LeadingNumber(const std::wstring& text) {
    HouseNumber n{0, 0};
    ParseHouseNumber(n, text.c_str());
    return n.value;
}

// The area kinds the records name, in the order of their fields.
constexpr std::int32_t kAreaKinds[] = {1, 2, 3, 8, 10};

std::wstring* AreaField(AddressRecord& record, std::size_t i) {
    std::wstring* fields[] = {&record.m_area1, &record.m_area2, &record.m_area3, &record.m_area8,
                              &record.m_area10};
    return fields[i];
}

} // namespace

AdressSearchImpl::AdressSearchImpl(NavLibCore* facade) : facade_(facade) {
    TraceHook(L"Constructor AdressSearchImpl\n");
}

AdressSearchImpl::~AdressSearchImpl() {
    TraceHook(L"Destructor AdressSearchImpl\n");
}

void AdressSearchImpl::setLanguage(std::int32_t language) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    language_ = language;
}

void AdressSearchImpl::setSources(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                                  const StreetIndexPtr& index) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    engine_ = engine;
    index_ = index;
}

void AdressSearchImpl::setProgramFolder(const std::wstring& folder) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    programFolder_ = folder;
}

std::uint32_t AdressSearchImpl::languageCode(std::int32_t language) {
    if (language == 21) {
        return 1;
    }
    if (language == 26) {
        return 6;
    }
    return static_cast<std::uint32_t>(language);
}

void AdressSearchImpl::SetScope(std::int32_t first, std::int32_t last,
                                const std::set<std::int32_t>& codes, std::uint8_t matchMode,
                                std::uint8_t firstFlag) {
    SearchScope scope;
    scope.rangeStart = static_cast<std::uint32_t>(first);
    // The index's range ends before its end value; the record's range includes it.
    scope.rangeEnd = last == -1 ? SearchScope::kNoRange : static_cast<std::uint32_t>(last) + 1;
    for (std::int32_t code : codes) {
        scope.typeSet.insert(static_cast<std::uint32_t>(code));
    }
    scope.matchMode = matchMode;
    scope.flags[0] = firstFlag;
    index_->SetSearchScope(scope);
}

void AdressSearchImpl::SetCategoryScope(const AddressSearchResult& category,
                                        std::uint8_t firstFlag) {
    SetScope(category.firstTypeCode, category.lastTypeCode, category.typeCodes,
             objectSearchMode_ != 0 ? kMatchInner : 0, firstFlag);
}

void AdressSearchImpl::ClearFacadeCaches() {
    if (facade_ != nullptr) {
        facade_->clearCaches();
    }
    objects_.release();
}

void AdressSearchImpl::getCountryNames(std::list<std::pair<std::wstring, std::uint32_t>>& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (index_.get() == nullptr) {
        return;
    }
    std::vector<AreaNamePtr> countries;
    index_->ListCountries(countries, languageCode(language_));
    for (const AreaNamePtr& c : countries) {
        if (c.get() != nullptr && c->GetCode() != 0) {
            out.emplace_back(c->GetName(), c->GetCode());
        }
    }
}

void AdressSearchImpl::setCountry(std::uint32_t country) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    country_ = country;
}

void AdressSearchImpl::getRegionNames(std::list<std::pair<std::wstring, std::uint16_t>>& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (index_.get() == nullptr) {
        return;
    }
    std::vector<AreaNamePtr> regions;
    index_->ListFederalStates(regions, country_, languageCode(language_));
    for (const AreaNamePtr& r : regions) {
        if (r.get() == nullptr) {
            continue;
        }
        std::wstring upper = r->GetName();
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
        out.emplace_back(r->GetNativeName() + L" (" + upper + L")", r->GetCode());
    }
}

void AdressSearchImpl::setRegion(std::uint16_t region) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    region_ = region;
}

void AdressSearchImpl::clearIndexNames() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (index_.get() != nullptr) {
        index_->ResetStreetSet();
    }
}

bool AdressSearchImpl::findCitiesByName(const std::wstring& name) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    citySource_ = 0;
    if (name.empty() || index_.get() == nullptr) {
        return false;
    }
    SetScope(-1, -1, {}, nameSearchMode_ != 0 ? kMatchInner : 0, 0);
    ClearFacadeCaches();
    cities_.release();
    index_->SearchCities(cities_, name.c_str(), country_, region_);
    return cities_.get() != nullptr && cities_->HasCurrent();
}

bool AdressSearchImpl::findCity(const std::wstring& name) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (name.empty() || index_.get() == nullptr) {
        return false;
    }
    auto folded = [](std::wstring text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        return text;
    };
    const std::wstring wanted = folded(name);
    SetScope(-1, -1, {}, 0, 0);
    CityCursorPtr cities;
    index_->SearchCities(cities, name.c_str(), country_, 0);
    for (; cities.get() != nullptr && cities->HasCurrent(); cities->Next()) {
        PlaceRecordPtr place;
        cities->GetCurrent(place);
        if (place.get() != nullptr && folded(place->GetName()) == wanted) {
            return true;
        }
    }
    return false;
}

bool AdressSearchImpl::findCitiesByPostalCode(const std::wstring& text) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    postalResultIndex_ = 0;
    citySource_ = 1;
    cities_.release();
    postalCities_.clear();
    postalPosition_ = 0;
    postalCodes_.release();
    if (text.empty() || index_.get() == nullptr) {
        return false;
    }
    const std::wstring code = text.substr(0, kPostalCodeLength);
    ClearFacadeCaches();
    index_->FindPostalCodes(postalCodes_, code.c_str(), country_);
    FillPostalBatch();
    return postalPosition_ < postalCities_.size();
}

// One batch of up to 9 cities of the postal-code cursor: postal areas without objects or
// whose city has no name are passed over.
void AdressSearchImpl::FillPostalBatch() {
    std::size_t added = 0;
    while (postalCodes_.get() != nullptr && postalCodes_->HasCurrent() && added < kPostalBatch) {
        PostalCodeRecordPtr postal;
        postalCodes_->GetCurrent(postal);
        if (postal.get() != nullptr) {
            SetScope(AddressSearchResult::kFirstStreetType, AddressSearchResult::kLastStreetType,
                     {}, 0, 0);
            ResultSourcePtr objects;
            index_->SearchByPostalCode(objects, country_, postal->GetPostalCode().c_str(),
                                       postal->GetCityId(), L"");
            // The postal area's city by name: the area that the area's objects lie in,
            // found among the cities of that name by its area reference.
            std::wstring areaName;
            if (objects.get() != nullptr && objects->HasCurrent()) {
                SearchResultPtr first;
                objects->GetCurrent(first);
                std::vector<std::wstring> names;
                if (first.get() != nullptr && first->GetAreaNames(-1, names) && !names.empty()) {
                    areaName = names.front();
                }
            }
            PlaceRecordPtr place;
            if (!areaName.empty()) {
                CityCursorPtr cities;
                index_->SearchCities(cities, areaName.c_str(), 0, 0);
                for (; cities.get() != nullptr && cities->HasCurrent(); cities->Next()) {
                    PlaceRecordPtr candidate;
                    cities->GetCurrent(candidate);
                    if (candidate.get() != nullptr &&
                        candidate->GetName().size() == areaName.size() &&
                        candidate->GetAreaReference() == postal->GetCityId()) {
                        place = candidate;
                        break;
                    }
                }
            }
            if (place.get() != nullptr) {
                postalCities_.push_back({place, areaName, postal->GetPostalCode()});
                ++added;
            }
        }
        postalCodes_->Next();
    }
}

bool AdressSearchImpl::nextCity(AddressRecord& record) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    record.Reset();
    if (citySource_ == 0) {
        if (cities_.get() == nullptr || !cities_->HasCurrent()) {
            return false;
        }
        PlaceRecordPtr place;
        cities_->GetCurrent(place);
        if (place.get() != nullptr) {
            // The street searches take the city by its area reference.
            record.m_cityId = static_cast<std::int32_t>(place->GetAreaReference());
            record.m_objectId = static_cast<std::int32_t>(place->GetObjectId());
            record.m_extraText = place->GetPostalCode();
            record.m_name = place->GetName();
            record.m_itemId = static_cast<std::int32_t>(place->GetAreaReference());
        }
        cities_->Next();
        return true;
    }
    if (postalPosition_ >= postalCities_.size()) {
        return false;
    }
    const PostalCity& city = postalCities_[postalPosition_];
    record.m_cityId = static_cast<std::int32_t>(city.place->GetAreaReference());
    record.m_objectId = static_cast<std::int32_t>(city.place->GetObjectId());
    if (postalResultIndex_ < postalCities_.size()) {
        record.m_name = postalCities_[postalResultIndex_].name;
        record.m_extraText = postalCities_[postalResultIndex_].postalCode;
    }
    record.m_itemId = static_cast<std::int32_t>(city.place->GetAreaReference());
    ++postalPosition_;
    ++postalResultIndex_;
    if (postalPosition_ == postalCities_.size()) {
        FillPostalBatch();
    }
    return true;
}

bool AdressSearchImpl::findStreetsByPostalCode(const std::wstring& name,
                                               const std::wstring& postalCode) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (name.empty() || index_.get() == nullptr) {
        return false;
    }
    SetCategoryScope(AddressSearchResult(L"", AddressSearchResult::kFirstStreetType,
                                         AddressSearchResult::kLastStreetType),
                     0);
    objects_.release();
    index_->SearchByPostalCode(objects_, country_, postalCode.c_str(), 0xFFFFFFFFu, name.c_str());
    return objects_.get() != nullptr && objects_->HasCurrent();
}

bool AdressSearchImpl::findStreetsInCity(const std::wstring& name, std::int32_t cityId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (name.empty() || index_.get() == nullptr) {
        return false;
    }
    SetCategoryScope(AddressSearchResult(L"", AddressSearchResult::kFirstStreetType,
                                         AddressSearchResult::kLastStreetType),
                     0);
    objects_.release();
    index_->SearchStreetsInCity(objects_, static_cast<std::uint32_t>(cityId), name.c_str());
    return objects_.get() != nullptr && objects_->HasCurrent();
}

bool AdressSearchImpl::hasStreetResults() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return streets_.get() != nullptr && streets_->HasCurrent();
}

bool AdressSearchImpl::findStreetsInStreetTable(const std::wstring& name, std::int32_t cityId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (name.empty() || index_.get() == nullptr) {
        return false;
    }
    SetCategoryScope(AddressSearchResult(L"", AddressSearchResult::kFirstStreetType,
                                         AddressSearchResult::kLastStreetType),
                     0);
    streets_.release();
    index_->FindStreetNamesInCity(streets_, static_cast<std::uint32_t>(cityId), name.c_str());
    return streets_.get() != nullptr && streets_->HasCurrent();
}

bool AdressSearchImpl::nextStreetFromTable(AddressRecord& record) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    record.Reset();
    if (streets_.get() == nullptr || !streets_->HasCurrent()) {
        return false;
    }
    NameResultPtr street;
    streets_->GetCurrent(street);
    record.m_name = street->GetName();
    record.m_itemId = static_cast<std::int32_t>(street->GetAreaId());
    streets_->Next();
    return true;
}

bool AdressSearchImpl::resolveStreet(AddressRecord& record) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (record.m_name.empty() || index_.get() == nullptr) {
        return false;
    }
    SetScope(AddressSearchResult::kFirstStreetType, AddressSearchResult::kLastStreetType, {}, 0, 0);
    streets_.release();
    index_->FindStreetNamesInCity(streets_, static_cast<std::uint32_t>(record.m_itemId),
                                  record.m_name.c_str());
    if (streets_.get() == nullptr || !streets_->HasCurrent()) {
        return false;
    }
    NameResultPtr street;
    streets_->GetCurrent(street);
    record.m_idList = street->GetStartIds();
    return true;
}

// Opens the street a key names, unless the key names none (then an open street answers,
// as the user interface expects when it passes a key without element ids) or names the
// street already open. True when the street is new.
bool AdressSearchImpl::OpenStreetDetails(const StreetKey& key) {
    if (key.elementIds.empty() || key.name == nullptr || key.name->empty() || key.cityId == -1) {
        return false;
    }
    if (key.elementIds == detailIds_ && details_.get() != nullptr &&
        details_->GetName() == *key.name) {
        return false;
    }
    crossings_.clear();
    houseNumbers_.clear();
    matches_.clear();
    crossingCursor_ = houseNumberCursor_ = matchCursor_ = 0;
    details_.release();
    // The street of the first element (the street's own map object) under the name.
    if (index_.get() != nullptr) {
        index_->GetStreet(details_, key.elementIds.front(), key.name->c_str(), 0);
    }
    detailIds_ = key.elementIds;
    return true;
}

bool AdressSearchImpl::startCrossingSearch(StreetKey key) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const bool fresh = OpenStreetDetails(key);
    if (!fresh && !crossings_.empty()) {
        crossingCursor_ = 0;
        return true;
    }
    if (details_.get() != nullptr) {
        crossings_.clear();
        details_->GetCrossings(crossings_);
    }
    crossingCursor_ = 0;
    return !crossings_.empty();
}

bool AdressSearchImpl::startCrossingSearchById(std::uint32_t streetId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    crossings_.clear();
    crossingCursor_ = 0;
    if (index_.get() == nullptr) {
        return false;
    }
    SearchResultPtr street;
    index_->GetStreetByKey(street, streetId, 0);
    if (street.get() != nullptr) {
        street->GetCrossings(crossings_);
    }
    return !crossings_.empty();
}

bool AdressSearchImpl::nextCrossing(AddressRecord& record) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    record.Reset();
    if (crossingCursor_ >= crossings_.size()) {
        return false;
    }
    const SearchResultPtr& crossing = crossings_[crossingCursor_++];
    record.m_crossingId = static_cast<std::int32_t>(crossing->GetKey());
    record.m_name = crossing->GetName();
    FillAreaNames(record, crossing);
    return true;
}

void AdressSearchImpl::rewindCrossings() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    crossingCursor_ = 0;
}

void AdressSearchImpl::sortHouseNumbers(std::vector<std::wstring>& texts) {
    std::stable_sort(texts.begin(), texts.end(), [](const std::wstring& a, const std::wstring& b) {
        return LeadingNumber(a) < LeadingNumber(b);
    });
}

bool AdressSearchImpl::startHouseNumberSearch(StreetKey key) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const bool fresh = OpenStreetDetails(key);
    if (!fresh && !houseNumbers_.empty()) {
        houseNumberCursor_ = 0;
        return true;
    }
    if (details_.get() != nullptr) {
        houseNumbers_.clear();
        details_->GetHouseNumbers(houseNumbers_);
        sortHouseNumbers(houseNumbers_);
    }
    houseNumberCursor_ = 0;
    return !houseNumbers_.empty();
}

bool AdressSearchImpl::startHouseNumberSearchById(std::uint32_t streetId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    houseNumbers_.clear();
    houseNumberCursor_ = 0;
    if (index_.get() == nullptr) {
        return false;
    }
    SearchResultPtr street;
    index_->GetStreetByKey(street, streetId, 0);
    if (street.get() != nullptr) {
        street->GetHouseNumbers(houseNumbers_);
        sortHouseNumbers(houseNumbers_);
    }
    return !houseNumbers_.empty();
}

bool AdressSearchImpl::nextHouseNumber(std::wstring& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (houseNumberCursor_ >= houseNumbers_.size()) {
        return false;
    }
    out = houseNumbers_[houseNumberCursor_++];
    return true;
}

bool AdressSearchImpl::findHouseNumber(StreetKey key, const std::wstring& text) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (text.empty()) {
        return false;
    }
    HouseNumber number{0, 0};
    ParseHouseNumber(number, text.c_str());
    if (number.value == 0) {
        return false;
    }
    const bool fresh = OpenStreetDetails(key);
    if (!fresh && !matches_.empty() && text == lastHouseNumber_) {
        matchCursor_ = 0;
        return true;
    }
    if (details_.get() != nullptr) {
        matches_.clear();
        details_->GetHouseNumberLocations(matches_, number);
        lastHouseNumber_ = text;
    }
    matchCursor_ = 0;
    return !matches_.empty();
}

bool AdressSearchImpl::nextHouseNumberMatch(AddressRecord& record) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (matchCursor_ >= matches_.size()) {
        return false;
    }
    const AddressPositionPtr& match = matches_[matchCursor_++];
    record.m_houseNumberId = static_cast<std::int32_t>(match->GetObjectId());
    const GeoPointF at = match->GetPosition();
    record.m_houseNumberPos[0] = at.x;
    record.m_houseNumberPos[1] = at.y;
    record.m_name = match->GetName();
    record.m_houseNumberAreas.clear();
    // The level-2 areas of the street that carries the number, each followed by "/",
    // the last "/" removed.
    std::vector<std::wstring> areas;
    if (details_.get() != nullptr && details_->GetAreaNames(2, areas)) {
        for (const std::wstring& area : areas) {
            record.m_houseNumberAreas += area + L"/";
        }
        if (!record.m_houseNumberAreas.empty()) {
            record.m_houseNumberAreas.pop_back();
        }
    }
    return true;
}

void AdressSearchImpl::FillAreaNames(AddressRecord& record, const SearchResultPtr& item) {
    for (std::size_t i = 0; i < std::size(kAreaKinds); ++i) {
        std::vector<std::wstring> names;
        if (item->GetAreaNames(kAreaKinds[i], names) && !names.empty()) {
            *AreaField(record, i) = names.front();
        }
    }
}

bool AdressSearchImpl::NextObject(AddressRecord& record, std::int32_t maximum) {
    record.Reset();
    if (objects_.get() == nullptr || !objects_->HasCurrent()) {
        return false;
    }
    SearchResultPtr item;
    objects_->GetCurrent(item);
    if (item.get() == nullptr) {
        return false;
    }
    record.m_objectId = static_cast<std::int32_t>(item->GetKey());
    std::vector<std::uint32_t> area;
    item->GetAreaIds(area, -1);
    if (!area.empty()) {
        record.m_itemId = static_cast<std::int32_t>(area.front());
    }
    record.m_name = item->GetName();
    record.m_extraText = item->GetTypeName();
    FillAreaNames(record, item);
    record.m_idList = item->GetSegmentIds();
    GeoPointF at{};
    if (referenceLongitude_ != 0.0F && referenceLatitude_ != 0.0F && item->GetPosition(at)) {
        record.m_distance = static_cast<std::int32_t>(
            SphericalDistance(referenceLongitude_, referenceLatitude_, at.x, at.y));
    }
    // A result farther than the maximum is filled in but stays current.
    if (maximum >= 0 && record.m_distance > maximum) {
        return false;
    }
    objects_->Next();
    return true;
}

bool AdressSearchImpl::nextPOI(AddressRecord& record) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return NextObject(record, -1);
}

bool AdressSearchImpl::nextPOIWithin(AddressRecord& record, std::int32_t maximum) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const bool reference = referenceLongitude_ != 0.0F && referenceLatitude_ != 0.0F;
    return NextObject(record, reference ? maximum : -1);
}

bool AdressSearchImpl::findPOIsInCity(const std::wstring& name, std::int32_t cityId,
                                      const AddressSearchResult& category) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (index_.get() == nullptr) {
        return false;
    }
    SetCategoryScope(category, 0);
    objects_.release();
    index_->SearchStreetsInCity(objects_, static_cast<std::uint32_t>(cityId), name.c_str());
    return objects_.get() != nullptr && objects_->HasCurrent();
}

bool AdressSearchImpl::findPOIsInCountry(const std::wstring& name,
                                         const AddressSearchResult& category) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (index_.get() == nullptr) {
        return false;
    }
    SetCategoryScope(category, 0);
    objects_.release();
    index_->SearchGlobalPois(objects_, name.c_str(), country_);
    return objects_.get() != nullptr && objects_->HasCurrent();
}

bool AdressSearchImpl::findPOIsNear(const std::wstring& name, float longitude, float latitude,
                                    std::int32_t radius, const AddressSearchResult& category) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (longitude == 0.0F || latitude == 0.0F || radius < 1 || index_.get() == nullptr) {
        return false;
    }
    referenceLongitude_ = longitude;
    referenceLatitude_ = latitude;
    SetCategoryScope(category, 1);
    objects_.release();
    index_->SearchNearPoint(objects_, GeoPointF{longitude, latitude}, radius, name.c_str());
    return objects_.get() != nullptr && objects_->HasCurrent();
}

void AdressSearchImpl::setSearchMode(std::uint8_t mode) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    nameSearchMode_ = mode;
}

void AdressSearchImpl::setObjectSearchMode(std::uint8_t mode) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    objectSearchMode_ = mode;
}

// Point-of-interest categories.

bool AdressSearchImpl::parseTypeCodes(const std::wstring& text, std::set<std::int32_t>& out) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(L',', start);
        const std::wstring token =
            text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        const long value = std::wcstol(token.c_str(), nullptr, 10);
        if (value == 0) {
            out.clear();
            return false;
        }
        out.insert(static_cast<std::int32_t>(value));
        if (comma == std::wstring::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool AdressSearchImpl::readCategoryFile(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return ReadCategoryFileLocked(path);
}

void AdressSearchImpl::readCategoryFiles(const std::list<std::wstring>& paths) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const std::wstring& path : paths) {
        ReadCategoryFileLocked(path);
    }
}

bool AdressSearchImpl::ReadCategoryFileLocked(const std::wstring& given) {
    std::wstring path = given;
    if (path.empty()) {
        std::wstring folder = programFolder_;
        if (facade_ != nullptr) {
            facade_->getProgramFolder(folder);
        }
        path = folder + L"poi.cat";
    }
    wchar_t languageSection[6];
    std::swprintf(languageSection, 6, L"%i", language_);
    if (!filesRead_.insert(path).second) {
        return HasCategories();
    }
    CProfileManager::Pointer profiles = CProfileManager::GetInstance();
    if (!profiles->OpenFile(path, false)) {
        return HasCategories();
    }
    const std::wstring general = L"General";
    const std::wstring bitmap = L"Bitmap";
    profiles->LoadSection(path, general);
    profiles->LoadSection(path, bitmap);
    profiles->LoadSection(path, languageSection);
    const int count = profiles->ReadInt(path, general, L"NumCat", 0);
    bool ok = true;
    const auto read = [&](const std::wstring& key, const std::wstring& codes,
                          AddressSearchResult& out) {
        out.name = profiles->ReadString(path, languageSection, key, L"");
        out.bitmapName = profiles->ReadString(path, bitmap, key, L"");
        return parseTypeCodes(codes, out.typeCodes);
    };
    for (int i = 1; i <= count && ok; ++i) {
        const std::wstring key = L"Cat_" + std::to_wstring(i);
        const std::wstring value = profiles->ReadString(path, general, key, L"");
        const std::size_t bar = value.find(L'|');
        std::wstring subList = bar == std::wstring::npos ? L"" : value.substr(bar + 1);
        PoiCategoryGroup group;
        if (!read(key, value.substr(0, bar), group.category)) {
            ok = false;
            break;
        }
        while (!subList.empty()) {
            const std::size_t comma = subList.find(L',');
            const std::wstring token = subList.substr(0, comma);
            subList = comma == std::wstring::npos ? L"" : subList.substr(comma + 1);
            const std::wstring subKey =
                L"SubCat_" + std::to_wstring(std::wcstol(token.c_str(), nullptr, 10));
            AddressSearchResult sub;
            if (!read(subKey, profiles->ReadString(path, general, subKey, L""), sub)) {
                ok = false;
                break;
            }
            group.subCategories.push_back(std::move(sub));
        }
        if (!ok) {
            break;
        }
        groups_.push_back(std::move(group));
    }
    profiles->CloseFile(path);
    return ok && HasCategories();
}

void AdressSearchImpl::FilterCategories(const std::set<std::uint32_t>& codes, bool detail) {
    filter_.clear();
    for (std::size_t c = 0; c < groups_.size(); ++c) {
        const PoiCategoryGroup& group = groups_[c];
        bool matches = false;
        std::set<std::size_t> subs;
        for (std::uint32_t code : codes) {
            if (group.category.typeCodes.count(static_cast<std::int32_t>(code)) == 0) {
                continue;
            }
            matches = true;
            if (!detail) {
                break;
            }
            for (std::size_t s = 0; s < group.subCategories.size(); ++s) {
                if (group.subCategories[s].typeCodes.count(static_cast<std::int32_t>(code)) != 0) {
                    subs.insert(s);
                    if (s > 0) {
                        break;
                    }
                }
            }
        }
        if (matches) {
            filter_[c] = std::move(subs);
        }
    }
}

bool AdressSearchImpl::getPOICategories(std::vector<PoiCategoryGroup>& out, std::int32_t areaId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    ReadCategoryFileLocked(L"");
    if (!HasCategories()) {
        return false;
    }
    if (areaId == -1) {
        out.insert(out.end(), groups_.begin(), groups_.end());
        return true;
    }
    if (areaId != filterArea_) {
        filterArea_ = areaId;
        std::set<std::uint32_t> codes;
        if (engine_) {
            engine_->CollectTypesOfArea(codes, static_cast<std::uint32_t>(areaId));
        }
        FilterCategories(codes, true);
        filtered_.clear();
        for (const auto& [c, subs] : filter_) {
            PoiCategoryGroup group;
            group.category = groups_[c].category;
            for (std::size_t s : subs) {
                group.subCategories.push_back(groups_[c].subCategories[s]);
            }
            filtered_.push_back(std::move(group));
        }
    }
    out.insert(out.end(), filtered_.begin(), filtered_.end());
    return !filtered_.empty();
}

bool AdressSearchImpl::getNationalPOICategories(std::vector<AddressSearchResult>& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    ReadCategoryFileLocked(L"");
    if (!HasCategories()) {
        return false;
    }
    if (national_.empty() && index_.get() != nullptr) {
        std::set<std::uint32_t> codes;
        index_->GetGlobalPoiCategories(codes, 0);
        FilterCategories(codes, false);
        for (const auto& entry : filter_) {
            national_.push_back(groups_[entry.first].category);
        }
        // The area filter no longer describes the last area asked for.
        filterArea_ = -1;
    }
    out = national_;
    return !national_.empty();
}

void AdressSearchImpl::endSearch() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    objects_.release();
    cities_.release();
    streets_.release();
    postalCodes_.release();
    postalCities_.clear();
    postalPosition_ = 0;
    postalResultIndex_ = 0;
}

void AdressSearchImpl::reset() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    objects_.release();
    cities_.release();
    streets_.release();
    details_.release();
    postalCodes_.release();
    postalCities_.clear();
    postalPosition_ = 0;
    detailIds_.clear();
    lastHouseNumber_.clear();
    crossings_.clear();
    crossingCursor_ = 0;
    houseNumbers_.clear();
    houseNumberCursor_ = 0;
    matches_.clear();
    matchCursor_ = 0;
}
