#pragma once
// Lays down a map database folder: the four required tables ("ETypeI.fsr", "ETypeP.fsr",
// "Cookie2Plz.fsr", "Cookie2Country.fsr"), the area index and "MapInfo.txt" (made for
// module version 5.2.11), and any optional table a test asks for. Every table starts
// empty; tests fill them through the writers handed out here.
//
//   MapFolderWriter map;
//   map.TypeNames().AddRecord({1000, 0, "Motorway"});
//   map.Adas().AddRawRecord(AdasRecordWriter(42).Packed(5, 0, 0, 0).Bytes());
//   map.WriteTo(root, L"\\Maps\\Town");

#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/AreaIndexWriter.h"
#include "tools/writers/mapdata/HouseNumberFileWriter.h"
#include "tools/writers/mapdata/IndexFileWriter.h"
#include "tools/writers/mapdata/SignTablesWriter.h"
#include "tools/writers/mapdata/TypeGroupTableWriter.h"
#include "tools/writers/mapdata/VarIndexFileWriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DeviceFiles;

class MapFolderWriter {
public:
    // Postal code records hold this many 16-byte slots after the first object id.
    static constexpr std::uint32_t kPostalSlots = 4;

    MapFolderWriter();

    // Required tables.
    IndexFileWriter& TypeNames() { return typeNames_; }        // code, value, 64-byte name
    TypeGroupTableWriter& TypeGroups() { return typeGroups_; } // key -> values
    IndexFileWriter& PostalCodes() { return postalCodes_; }    // first id, kPostalSlots texts
    IndexFileWriter& CountryCodes() { return countryCodes_; }  // first id, value, value
    AreaIndexWriter& Areas() { return areas_; }
    IniTextWriter& MapInfo() { return mapInfo_; }

    // Optional tables: each is written once it has been asked for.
    IndexFileWriter& EntryPoints();  // id, two floats
    IndexFileWriter& HouseNumbers(); // HouseNumberFileWriter::AddIndexRecord
    // The packed files; each file that holds a record is written.
    HouseNumberFileWriter& PackedHouseNumbers();
    VarIndexFileWriter& Signposts();       // key: id
    VarIndexFileWriter& Adas();            // key: id; records from AdasRecordWriter
    VarIndexFileWriter& PoiDescriptions(); // key: id
    IndexFileWriter& Countries();          // code, value, 64-byte name
    IndexFileWriter& FederalStates();      // code, value, 64-byte name
    SignTablesWriter& SignTables();        // the "adas" folder

    // Leaves a file out (any of the above, by its name in the folder).
    void Omit(const std::wstring& fileName) { omitted_.insert(fileName); }

    // Every file, by its path relative to the folder.
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> Files() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& folder) const;
    // Every file packed into a map container; its folder is the map folder once mounted.
    void WriteContainer(const DeviceFiles& root, const std::wstring& containerPath) const;

private:
    IndexFileWriter typeNames_;
    TypeGroupTableWriter typeGroups_;
    IndexFileWriter postalCodes_;
    IndexFileWriter countryCodes_;
    AreaIndexWriter areas_;
    IniTextWriter mapInfo_;
    std::optional<IndexFileWriter> entryPoints_;
    std::optional<IndexFileWriter> houseNumbers_;
    std::optional<HouseNumberFileWriter> packedHouseNumbers_;
    std::optional<VarIndexFileWriter> signposts_;
    std::optional<VarIndexFileWriter> adas_;
    std::optional<VarIndexFileWriter> poiDescriptions_;
    std::optional<IndexFileWriter> countries_;
    std::optional<IndexFileWriter> federalStates_;
    std::optional<SignTablesWriter> signTables_;
    std::set<std::wstring> omitted_;
};
