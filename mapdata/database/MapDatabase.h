#pragma once
// The database tables of one map folder: postal codes, type names and type groups,
// country codes, entry points, house numbers, signposts, driver-assistance records,
// point-of-interest descriptions, country and federal-state names, the area index and
// the sign tables, described by "MapInfo.txt". Open remembers which optional tables are
// there in the availability flags; lookups on a table that is not open find nothing.
//
// Open and Close run under the map-data lock held by the dataset; every lookup also takes
// the database's own counted lock, always inside the map-data lock.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoRectF.h"
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/database/AdasRecord.h"
#include "mapdata/database/AreaIndex.h"
#include "mapdata/database/HouseNumberFiles.h"
#include "mapdata/database/MapInfo.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/database/SignTables.h"
#include "mapdata/database/TypeCodeIterator.h"
#include "mapdata/database/TypeGroupTable.h"
#include "mapdata/index/IndexFile.h"
#include "mapdata/index/VarIndexFile.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

class MapDatabase {
public:
    // The two 32-bit fields of an "EntryPoints.fsr" record.
    using EntryPoint = std::pair<std::uint32_t, std::uint32_t>;

    explicit MapDatabase(const BlockCachePtr& cache);
    ~MapDatabase();
    MapDatabase(const MapDatabase&) = delete;
    MapDatabase& operator=(const MapDatabase&) = delete;

    // Opens the tables of the folder of `mapPath` and updates the availability flags
    // (MapTableFlags). descriptionsOnly opens "POIDescription.fsx" alone; tolerant lets
    // the open go on when a required table fails. A failed open leaves the tables opened
    // so far open; the caller closes the database.
    bool Open(const std::wstring& mapPath, std::uint32_t& flags, MapInfo& info,
              bool descriptionsOnly, bool tolerant);
    // Closes every table; the type groups and the sign tables keep their contents until
    // the next open.
    void Close();

    // "MapInfo.txt" at the path, from the mounted map container when it has mounted one.
    static MapInfo ReadMapInfo(const std::wstring& path);
    static MapInfo ReadMapInfo(const std::wstring& path, bool inContainer);
    // Whether the map of `mapPath` was made for this module version (the major versions
    // of its import sections) and, when it names a project, for the expected one.
    static bool CheckVersion(const std::wstring& mapPath, const wchar_t* moduleVersion,
                             const wchar_t* expectedProject);

    // The postal code of the object in the slot that bits 8-13 of the selector choose;
    // false (and an empty text) when there is none.
    bool GetPostalCode(std::uint32_t id, std::uint32_t selector, std::wstring& out);
    bool GetEntryPoints(std::uint32_t id, std::vector<EntryPoint>& out);
    bool GetHouseNumberInfo(std::uint32_t id, HouseNumberInfo& out);
    std::wstring GetTypeName(std::uint16_t code);
    // Empty when the table is closed or no memory is left.
    TypeCodeIteratorPtr EnumerateTypeCodes();
    // The driver-assistance record of the object with its signs; empty when it has none.
    void CreateAdasRecord(AdasRecordPtr& out, std::uint32_t objectId);
    // The name stored under a country (kind 10) or federal-state (kind 8) code.
    bool FindCodedAreaName(std::int32_t kind, std::uint16_t code, std::wstring& out);

    // The area index under the database's lock.
    std::int32_t GetAreaCount();
    std::uint32_t GetAreaReference(std::uint32_t cookie, std::uint32_t field);
    std::int32_t GetAreaKind(std::uint32_t areaRef);
    void GetAreaBounds(GeoRectF& out, std::uint32_t areaRef);
    void GetAreaName(std::wstring& out, std::uint32_t areaRef);
    void ListAreas(std::list<std::uint32_t>& out, std::uint32_t areaRef, std::int32_t level);
    bool GetAreaChain(std::uint32_t areaRef, std::vector<std::uint32_t>& out);
    void FindCodeAreaBounds(GeoRectF& out, std::uint32_t code);

    // The tables other parts of the map data read; callers hold Lock().
    CountedCriticalSection& Lock() { return lock_; }
    // The signpost table chosen by the map's "SignpostNumSegm" setting.
    VarIndexFile& Signposts() { return signpostValueIsZero_ ? signpostsZero_ : signposts_; }
    bool SignpostValueIsZero() const { return signpostValueIsZero_; }
    VarIndexFile& Adas() { return adas_; }
    VarIndexFile& PoiDescriptions() { return poiDescriptions_; }
    IndexFile& CountryCodes() { return countryCodes_; }
    IndexFile& Countries() { return countries_; }
    IndexFile& FederalStates() { return federalStates_; }
    const TypeGroupTable& TypeGroups() const { return typeGroups_; }
    AreaIndex& Areas() { return areaIndex_; }
    SignTables& Signs() { return signTables_; }
    bool SignTablesLoaded() const { return signTablesLoaded_; }

private:
    // Opens an index table of the folder, with its field types when given.
    bool OpenIndex(IndexFile& file, const wchar_t* name, const std::uint16_t* types,
                   std::uint32_t typeCount);
    bool OpenVarIndex(VarIndexFile& file, const wchar_t* name);
    std::wstring TablePath(const wchar_t* name) const;
    // A failed required table: reported and fatal unless the open is tolerant.
    bool RequiredFailed(std::uint32_t code, bool tolerant);

    SfsMountPtr mount_;
    IndexFile countries_;
    IndexFile federalStates_;
    IndexFile postalCodes_;
    IndexFile typeNames_;
    TypeGroupTable typeGroups_;
    IndexFile entryPoints_;
    IndexFile houseNumbers_;
    VarIndexFile signpostsZero_;
    VarIndexFile signposts_;
    bool signpostValueIsZero_ = true;
    VarIndexFile adas_;
    SignTables signTables_;
    bool signTablesLoaded_ = false;
    IndexFile countryCodes_;
    HouseNumberFiles houseNumberFiles_;
    VarIndexFile poiDescriptions_;
    AreaIndex areaIndex_;
    CountedCriticalSection lock_;

    std::wstring folder_;
    bool inContainer_ = false;
};
