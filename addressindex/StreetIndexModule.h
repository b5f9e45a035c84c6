#pragma once
// The street index module of one open map: it answers the address questions of the
// system from the address tables beside the map and the two street files. One object
// with five faces, in this order: the catalogue (IStreetIndex, the one the factory hands
// out), the searches (IStreetSearch), the street-name searches (IStreetNameSearch), the
// unsupported extensions (IStreetIndexExtension) and the versioned module.
//
// Every gated operation enters the module's reader gate first; locked ones then run
// under the process-wide map-data lock. Failures are module 12 in the thread's error
// record (StreetIndexErrors.h).

#include "addressindex/AddressTables.h"
#include "addressindex/ExStreetIndex.h"
#include "addressindex/INameResultList.h"
#include "addressindex/IStreetIndex.h"
#include "addressindex/IStreetIndexExtension.h"
#include "addressindex/IStreetNameSearch.h"
#include "addressindex/IStreetSearch.h"
#include "addressindex/LStreetReader.h"
#include "addressindex/StreetSet.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/address/IPlaceSearchModule.h"
#include "mapdata/cache/DatasetGate.h"
#include "mapdata/dataset/IVersionedModule.h"
#include "mapdata/dataset/MapDataset.h"

#include <cstdint>
#include <memory>

class StreetIndexModule : public IStreetIndex,
                          public IStreetSearch,
                          public IStreetNameSearch,
                          public IStreetIndexExtension,
                          public IVersionedModule,
                          public IPlaceSearchModule {
public:
    static constexpr const wchar_t* kVersion = L"5.1.9";

    // Result modes the searches set for their sources.
    static constexpr std::uint32_t kResultModeArea = 0;
    static constexpr std::uint32_t kResultModeCity = 1;
    static constexpr std::uint32_t kResultModePostalCode = 2;
    static constexpr std::uint32_t kResultModePostalCodeInCity = 3;

    // The module holds a counted reference to the dataset, so that the map it reads
    // stays while the module lives.
    explicit StreetIndexModule(const MapDatasetPtr& dataset);
    ~StreetIndexModule() override;
    StreetIndexModule(const StreetIndexModule&) = delete;
    StreetIndexModule& operator=(const StreetIndexModule&) = delete;

    // IStreetIndex
    void ListCountries(std::vector<AreaNamePtr>& out, std::uint32_t language) override;
    void ListFederalStates(std::vector<AreaNamePtr>& out, std::uint32_t country,
                           std::uint32_t language) override;
    void FindPostalCodes(PostalCodeCursorPtr& out, const wchar_t* prefix,
                         std::uint32_t country) override;
    void GetCountry(AreaNamePtr& out, std::uint32_t code, std::uint32_t language) override;
    void GetFederalState(AreaNamePtr& out, std::uint32_t code, std::uint32_t language) override;
    void GetPostalCodeArea(GeoRectF& out, std::uint32_t country, const wchar_t* postalCode,
                           std::uint32_t cityId) override;
    void GetPlaceByAreaReference(PlaceRecordPtr& out, std::uint32_t areaReference) override;
    bool Open(const wchar_t* mapPath) override;
    bool IsOpen() override;
    void Close() override;
    void ResetStreetSet() override;
    void GetTableFlags(std::uint32_t& out) override { out = tableFlags_; }
    bool IsOpenLocked() override;
    bool HasGeoStreets() override;

    // IStreetSearch
    void SetSearchScope(const SearchScope& scope) override;
    SearchScope GetSearchScope() override;
    void GetStreetByKey(SearchResultPtr& out, std::uint32_t key, std::uint32_t language) override;
    void GetStreet(SearchResultPtr& out, std::uint32_t objectId, const wchar_t* name,
                   std::int16_t language) override;
    void SearchAlongRoute(ResultSourcePtr& out, const IRoutePtr& route, std::int32_t width,
                          const wchar_t* name) override;
    void SearchByPostalCode(ResultSourcePtr& out, std::uint32_t country, const wchar_t* postalCode,
                            std::uint32_t cityId, const wchar_t* name) override;
    void SearchStreetsInCity(ResultSourcePtr& out, std::uint32_t cityId,
                             const wchar_t* name) override;
    void SearchNearPoint(ResultSourcePtr& out, const GeoPointF& point, std::int32_t radius,
                         const wchar_t* name) override;
    void SearchInRect(ResultSourcePtr& out, const GeoRectF& rect, const wchar_t* name) override;
    void SearchGlobalPois(ResultSourcePtr& out, const wchar_t* name,
                          std::uint32_t country) override;
    bool GetGlobalPoiCategories(std::set<std::uint32_t>& out, std::uint32_t country) override;
    void ListCitiesOfArea(CityCursorPtr& out, std::uint32_t areaReference) override;
    void SearchCities(CityCursorPtr& out, const wchar_t* name, std::uint32_t country,
                      std::uint32_t federalState) override;
    void GetPlace(PlaceRecordPtr& out, std::uint32_t objectId, std::uint32_t language) override;

    // IStreetIndexExtension
    void RefreshExtension() override;
    const StreetIndexExtensionRecord* GetExtensionRecord() override;
    void GetExtensionObject1(StreetIndexObjectPtr& out) override;
    void GetExtensionObject2(StreetIndexObjectPtr& out) override;
    void GetExtensionObject3(StreetIndexObjectPtr& out) override;
    void GetExtensionObject4(StreetIndexObjectPtr& out) override;
    void GetExtensionObject5(StreetIndexObjectPtr& out) override;

    // IVersionedModule
    const wchar_t* GetVersion() const override { return kVersion; }
    IErrorInfo* GetLastModuleError() const override;

    // IPlaceSearchModule, for the city cursors.
    MapDataset* GetPlaceDataset() override { return dataset_.get(); }
    const SearchScope& GetPlaceSearchScope() override { return scope_; }
    RecordIterator PlaceTableIteratorAt(std::uint32_t n) override;

    // IStreetNameSearch
    void FindStreetNamesByPostalCode(StreetNameSourcePtr& out, std::uint32_t country,
                                     const wchar_t* postalCode, const wchar_t* name,
                                     std::uint32_t cityId) override;
    void FindStreetNamesInCity(StreetNameSourcePtr& out, std::uint32_t cityId,
                               const wchar_t* name) override;
    void MakeStreetNameListFiltered(NameResultPtr& out, const std::vector<std::uint32_t>& ids,
                                    const std::wstring& name, const std::wstring& postalCodeFilter,
                                    std::uint32_t areaId) override;
    void MakeStreetNameList(NameResultPtr& out, const std::vector<std::uint32_t>& ids,
                            const wchar_t* name, std::uint32_t areaId) override;

    // The state the searches and their sources share. The searches set the result mode
    // before they make a source.
    std::uint32_t GetResultMode() const { return resultMode_; }
    void SetResultMode(std::uint32_t mode) { resultMode_ = mode; }
    StreetSet& CurrentStreetSet() { return StreetSetToChange(); }
    // The current street set, counted: a result source keeps the set it reads, so that
    // the next search, which changes the module's set, leaves the source's untouched.
    std::shared_ptr<const StreetSet> ShareStreetSet() const { return streets_; }
    // The current street set, ready to be changed: while a source holds it, the module
    // goes on with a copy of its own first.
    StreetSet& StreetSetToChange();
    const ExStreetIndex& GetExStreetIndex() const { return exStreets_; }
    AddressTables& GetAddressTables() { return *tables_; }
    LStreetReader& GetLStreetReader() { return lStreets_; }
    bool MapInContainer() const { return inContainer_; }
    // The count record CreateStreetIndex made for this module (null for one made
    // otherwise): results and sources hold the module through it.
    vexo::RefCntPtr<StreetIndexModule, vexo::MTModel>::Rep* CountRecord() const { return self_; }

private:
    friend void CreateStreetIndex(vexo::RefCntPtr<StreetIndexModule, vexo::MTModel>& out,
                                  const MapDatasetPtr& dataset);

    bool IsOpenUnlocked();
    void CloseLocked();
    void ReportUnsupported();

    MapDatasetPtr dataset_;
    DatasetGate gate_;
    SfsMountPtr mount_;
    std::unique_ptr<AddressTables> tables_;
    std::shared_ptr<StreetSet> streets_;
    std::uint32_t tableFlags_ = 0;
    ExStreetIndex exStreets_;
    LStreetReader lStreets_;
    StreetIndexExtensionRecord extension_;
    SearchScope scope_;
    std::uint32_t resultMode_ = kResultModeArea;
    bool inContainer_ = false;
    vexo::RefCntPtr<StreetIndexModule, vexo::MTModel>::Rep* self_ = nullptr;
};

using StreetIndexPtr = vexo::RefCntPtr<StreetIndexModule, vexo::MTModel>;

// A new module on the dataset, counted from 1; empty when out of memory or without a
// dataset.
void CreateStreetIndex(StreetIndexPtr& out, const MapDatasetPtr& dataset);
