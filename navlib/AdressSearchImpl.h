#pragma once
// The manager through which the user interface finds a destination: countries and
// regions, cities by name or postal code, streets, the crossings and house numbers of a
// street, and points of interest. It turns each request into a search scope and a query
// on the street index, keeps the answer, and hands the results out one at a time into an
// AddressRecord. It also holds the point-of-interest categories read from the category
// files and reduces them to those that occur in an area.
//
// The street index's result sources and cursors count their references without
// interlocking, so every operation runs under the manager's lock: a search popup's thread
// and the user interface thread may call it at the same time.

#include "addressindex/INameResultList.h"
#include "addressindex/IResultSource.h"
#include "addressindex/PostalCodeCursor.h"
#include "addressindex/StreetIndexModule.h"
#include "addressindex/StreetNameSource.h"
#include "framework/core/IntfPtr.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "navlib/AddressSearchResult.h"
#include "navlib/PoiCategoryGroup.h"
#include "navlib/records/AddressRecord.h"

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class NavLibCore;

class AdressSearchImpl {
public:
    static constexpr std::size_t kPostalCodeLength = 20;
    static constexpr std::size_t kPostalBatch = 9;

    // The by-value argument of the street detail operations.
    struct StreetKey {
        std::vector<std::uint32_t> elementIds;
        const std::wstring* name = nullptr;
        std::int32_t cityId = -1;
    };

    // The facade (may be null) is asked to clear its caches before city searches and
    // gives the program folder of the default category file; it is not owned.
    explicit AdressSearchImpl(NavLibCore* facade);
    virtual ~AdressSearchImpl();
    AdressSearchImpl(const AdressSearchImpl&) = delete;
    AdressSearchImpl& operator=(const AdressSearchImpl&) = delete;

    // What the facade hands over at creation and on every map or language change.
    void setLanguage(std::int32_t language);
    void setSources(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                    const StreetIndexPtr& index);
    // The default category file lies here unless a facade names the program folder.
    void setProgramFolder(const std::wstring& folder);

    virtual void getCountryNames(std::list<std::pair<std::wstring, std::uint32_t>>& out);
    virtual void setCountry(std::uint32_t country);
    virtual void getRegionNames(std::list<std::pair<std::wstring, std::uint16_t>>& out);
    virtual void setRegion(std::uint16_t region);
    virtual void clearIndexNames();
    virtual bool findCitiesByName(const std::wstring& name);
    virtual bool findCitiesByPostalCode(const std::wstring& text);
    // True when the selected country has a city of exactly this name (letter case aside);
    // the running city search is left as it is.
    virtual bool findCity(const std::wstring& name);
    virtual bool nextCity(AddressRecord& record);
    virtual bool findStreetsByPostalCode(const std::wstring& name, const std::wstring& postalCode);
    virtual bool findStreetsInCity(const std::wstring& name, std::int32_t cityId);
    virtual bool hasStreetResults();
    virtual bool findStreetsInStreetTable(const std::wstring& name, std::int32_t cityId);
    virtual bool reservedA() { return false; }
    virtual bool nextStreet(AddressRecord& record) { return nextPOI(record); }
    virtual bool nextStreetFromTable(AddressRecord& record);
    virtual bool reservedB() { return false; }
    virtual bool resolveStreet(AddressRecord& record);
    virtual bool startCrossingSearch(StreetKey key);
    virtual bool startCrossingSearchById(std::uint32_t streetId);
    virtual bool nextCrossing(AddressRecord& record);
    virtual void rewindCrossings();
    virtual bool startHouseNumberSearch(StreetKey key);
    virtual bool startHouseNumberSearchById(std::uint32_t streetId);
    virtual bool nextHouseNumber(std::wstring& out);
    virtual bool findHouseNumber(StreetKey key, const std::wstring& text);
    virtual bool nextHouseNumberMatch(AddressRecord& record);
    virtual bool getPOICategories(std::vector<PoiCategoryGroup>& out, std::int32_t areaId);
    virtual bool getNationalPOICategories(std::vector<AddressSearchResult>& out);
    virtual bool findPOIsInCity(const std::wstring& name, std::int32_t cityId,
                                const AddressSearchResult& category);
    virtual bool findPOIsInCountry(const std::wstring& name, const AddressSearchResult& category);
    virtual bool findPOIsNear(const std::wstring& name, float longitude, float latitude,
                              std::int32_t radius, const AddressSearchResult& category);
    virtual bool nextPOIWithin(AddressRecord& record, std::int32_t maximum);
    virtual bool nextPOI(AddressRecord& record);
    virtual void setSearchMode(std::uint8_t mode);
    virtual void setObjectSearchMode(std::uint8_t mode);

    // Category files (ini syntax); an empty path is the default "poi.cat".
    bool readCategoryFile(const std::wstring& path);
    void readCategoryFiles(const std::list<std::wstring>& paths);
    // Decimal codes separated by ","; a code of 0 (or an empty text) fails and empties out.
    static bool parseTypeCodes(const std::wstring& text, std::set<std::int32_t>& out);
    // Ascending by the leading number (0 without one); equal numbers keep their order.
    static void sortHouseNumbers(std::vector<std::wstring>& texts);
    // 21 gives 1, 26 gives 6, every other index is passed unchanged.
    static std::uint32_t languageCode(std::int32_t language);

    // On map change: drops every result and the open street; the categories stay.
    void reset();
    // Ends the running city, street or point-of-interest search: its result sources and
    // cursors are released, so every next-result operation answers false until a new
    // search starts. The open street (crossings, house numbers) stays.
    virtual void endSearch();

private:
    struct PostalCity {
        PlaceRecordPtr place;
        std::wstring name;
        std::wstring postalCode;
    };

    void SetScope(std::int32_t first, std::int32_t last, const std::set<std::int32_t>& codes,
                  std::uint8_t matchMode, std::uint8_t firstFlag);
    void SetCategoryScope(const AddressSearchResult& category, std::uint8_t firstFlag);
    void ClearFacadeCaches();
    void FillPostalBatch();
    bool OpenStreetDetails(const StreetKey& key);
    bool ReadCategoryFileLocked(const std::wstring& path);
    void FilterCategories(const std::set<std::uint32_t>& codes, bool detail);
    void FillAreaNames(AddressRecord& record, const SearchResultPtr& item);
    bool NextObject(AddressRecord& record, std::int32_t maximum);
    bool HasCategories() const { return !groups_.empty(); }

    mutable std::recursive_mutex lock_;
    NavLibCore* facade_;
    std::wstring programFolder_;
    std::int32_t language_ = 0;
    std::uint32_t country_ = 0;
    std::uint16_t region_ = 0;
    std::uint8_t citySource_ = 0;
    CityCursorPtr cities_;
    PostalCodeCursorPtr postalCodes_;
    std::vector<PostalCity> postalCities_;
    std::size_t postalPosition_ = 0;
    std::uint32_t postalResultIndex_ = 0;
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine_;
    StreetIndexPtr index_;
    ResultSourcePtr objects_;
    StreetNameSourcePtr streets_;
    SearchResultPtr details_;
    std::vector<std::uint32_t> detailIds_;
    std::vector<SearchResultPtr> crossings_;
    std::size_t crossingCursor_ = 0;
    std::vector<std::wstring> houseNumbers_;
    std::size_t houseNumberCursor_ = 0;
    std::vector<AddressPositionPtr> matches_;
    std::size_t matchCursor_ = 0;
    std::wstring lastHouseNumber_;
    std::vector<PoiCategoryGroup> groups_;
    std::vector<PoiCategoryGroup> filtered_;
    std::map<std::size_t, std::set<std::size_t>> filter_;
    std::int32_t filterArea_ = -1;
    std::vector<AddressSearchResult> national_;
    std::set<std::wstring> filesRead_;
    std::uint8_t nameSearchMode_ = 1;
    std::uint8_t objectSearchMode_ = 1;
    float referenceLongitude_ = 0.0F;
    float referenceLatitude_ = 0.0F;
};
