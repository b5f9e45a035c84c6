#include "tools/writers/mapdata/MapFolderWriter.h"

#include "mapdata/database/HouseNumberFormat.h"
#include "mapdata/database/MapDatabaseFormat.h"
#include "mapdata/database/SignTables.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/SfsContainerWriter.h"

using namespace MapDatabaseFormat;

namespace {

std::vector<std::uint16_t> Fields(const std::uint16_t* types, std::size_t count) {
    return std::vector<std::uint16_t>(types, types + count);
}

template <std::size_t N> std::vector<std::uint16_t> Fields(const std::array<std::uint16_t, N>& a) {
    return Fields(a.data(), N);
}

std::vector<std::uint16_t> PostalFields() {
    std::vector<std::uint16_t> types{kFieldUInt32};
    types.insert(types.end(), MapFolderWriter::kPostalSlots, kFieldString16);
    return types;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

MapFolderWriter::MapFolderWriter()
    : typeNames_(Fields(kTypeNameFields), 1), postalCodes_(PostalFields(), 1),
      countryCodes_(Fields(kCountryCodeFields), 1) {
    mapInfo_.Set(kGeneralSection, kNameKey, L"Testtown")
        .Set(kGeneralSection, kMapIdKey, L"TT-1")
        .Set(kGeneralSection, kProducedKey, L"2026-12")
        .Set(kDbSection, kCoordKey, L"E")
        .Set(kImportSection, kBytesKey, L"LittleEndian")
        .Set(kMapImportSection, kVersionKey, L"5.2.11")
        .Set(kPostImportSection, kVersionKey, L"5.2.11");
}

IndexFileWriter& MapFolderWriter::EntryPoints() {
    if (!entryPoints_)
        entryPoints_.emplace(Fields(kEntryPointFields), 1);
    return *entryPoints_;
}

IndexFileWriter& MapFolderWriter::HouseNumbers() {
    if (!houseNumbers_)
        houseNumbers_.emplace(HouseNumberFileWriter::IndexWriter());
    return *houseNumbers_;
}

HouseNumberFileWriter& MapFolderWriter::PackedHouseNumbers() {
    if (!packedHouseNumbers_)
        packedHouseNumbers_.emplace();
    return *packedHouseNumbers_;
}

VarIndexFileWriter& MapFolderWriter::Signposts() {
    if (!signposts_)
        signposts_.emplace(std::vector<std::uint16_t>{kFieldUInt32});
    return *signposts_;
}

VarIndexFileWriter& MapFolderWriter::Adas() {
    if (!adas_)
        adas_.emplace(std::vector<std::uint16_t>{kFieldUInt32});
    return *adas_;
}

VarIndexFileWriter& MapFolderWriter::PoiDescriptions() {
    if (!poiDescriptions_)
        poiDescriptions_.emplace(std::vector<std::uint16_t>{kFieldUInt32});
    return *poiDescriptions_;
}

IndexFileWriter& MapFolderWriter::Countries() {
    if (!countries_)
        countries_.emplace(Fields(kCodedNameFields), 1);
    return *countries_;
}

IndexFileWriter& MapFolderWriter::FederalStates() {
    if (!federalStates_)
        federalStates_.emplace(Fields(kCodedNameFields), 1);
    return *federalStates_;
}

SignTablesWriter& MapFolderWriter::SignTables() {
    if (!signTables_)
        signTables_.emplace();
    return *signTables_;
}

std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> MapFolderWriter::Files() const {
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> files;
    auto add = [&](const std::wstring& name, std::vector<std::uint8_t> bytes) {
        if (omitted_.count(name) == 0)
            files.emplace_back(name, std::move(bytes));
    };
    auto sorted = [](IndexFileWriter w) {
        w.SortByKey();
        return w.Bytes();
    };

    add(kTypeNames, sorted(typeNames_));
    add(kTypeGroups, typeGroups_.Bytes());
    add(kPostalCodes, sorted(postalCodes_));
    add(kCountryCodes, sorted(countryCodes_));
    for (auto& [name, bytes] : areas_.Files())
        add(name, std::move(bytes));
    add(kMapInfo, Bytes(mapInfo_.Text()));

    if (entryPoints_)
        add(kEntryPoints, sorted(*entryPoints_));
    if (houseNumbers_)
        add(HouseNumberFormat::kIndexFileName, sorted(*houseNumbers_));
    if (packedHouseNumbers_) {
        for (std::uint32_t f = 0; f < 3; ++f) {
            std::vector<std::uint8_t> bytes = packedHouseNumbers_->PackedBytes(f);
            if (!bytes.empty())
                add(HouseNumberFormat::kPackedFileNames[f], std::move(bytes));
        }
    }
    if (signposts_)
        add(kSignposts, signposts_->Bytes());
    if (adas_)
        add(kAdas, adas_->Bytes());
    if (poiDescriptions_)
        add(kPoiDescriptions, poiDescriptions_->Bytes());
    if (countries_)
        add(kCountries, sorted(*countries_));
    if (federalStates_)
        add(kFederalStates, sorted(*federalStates_));
    if (signTables_) {
        const std::wstring folder = std::wstring(kSignFolder) + L"\\";
        add(folder + ::SignTables::kCookie2SignFile, Bytes(signTables_->Cookie2SignText()));
        add(folder + ::SignTables::kSign2EnumFile, Bytes(signTables_->Sign2EnumText()));
    }
    return files;
}

void MapFolderWriter::WriteTo(const DeviceFiles& root, const std::wstring& folder) const {
    for (const auto& [name, bytes] : Files())
        root.WriteHostFile(folder + L"\\" + name, bytes);
}

void MapFolderWriter::WriteContainer(const DeviceFiles& root,
                                     const std::wstring& containerPath) const {
    SfsContainerWriter container;
    for (auto& [name, bytes] : Files())
        container.Add(name, bytes);
    root.WriteHostFile(containerPath, container.Build().bytes);
}
