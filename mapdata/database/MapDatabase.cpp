#include "mapdata/database/MapDatabase.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/storage/LittleEndian.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/database/AreaIndexFormat.h"
#include "mapdata/database/AreaName.h"
#include "mapdata/database/HouseNumberFormat.h"
#include "mapdata/database/HouseNumberRecords.h"
#include "mapdata/database/MapDatabaseFormat.h"
#include "mapdata/database/MapSettingsFile.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/database/SignLookup.h"
#include "platform/crt/WideText.h"

#include <algorithm>
#include <iterator>
#include <new>

using namespace MapDatabaseFormat;

namespace {

// The folder of a path: up to its last separator, without it.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

// The part of a version text before its first ".".
std::wstring MajorVersion(const std::wstring& version) {
    return version.substr(0, version.find(L'.'));
}

// Tables are read from the mounted map container once it has mounted one.
bool MapContainerMounted() {
    const auto& mount = GetMapSfsMount();
    return !mount.IsEmpty() && mount->IsMounted(std::wstring());
}

std::wstring ReadString(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                        bool inContainer) {
    std::wstring out;
    MapSettingsFile(file, inContainer).GetString(out, section, key, L"");
    return out;
}

void Key32(std::uint8_t (&key)[4], std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        key[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Key16(std::uint8_t (&key)[2], std::uint16_t value) {
    key[0] = static_cast<std::uint8_t>(value);
    key[1] = static_cast<std::uint8_t>(value >> 8);
}

void SetFlag(std::uint32_t& flags, std::uint32_t bit, bool on) {
    flags = on ? (flags | bit) : (flags & ~bit);
}

// A text field of a record: bounded by the field's width and the record's size.
std::wstring FieldText(const RecordIterator& at, std::uint32_t offset, std::uint32_t width) {
    if (at.RecordSize() <= offset)
        return {};
    const auto* begin = reinterpret_cast<const char*>(at.Record() + offset);
    return DatabaseText(begin, begin + std::min(width, at.RecordSize() - offset));
}

} // namespace

MapDatabase::MapDatabase(const BlockCachePtr& cache)
    : countries_(cache), federalStates_(cache), postalCodes_(cache), typeNames_(cache),
      entryPoints_(cache), houseNumbers_(cache), signpostsZero_(cache), signposts_(cache),
      adas_(cache), countryCodes_(cache), poiDescriptions_(cache), areaIndex_(cache) {}

MapDatabase::~MapDatabase() {
    Close();
}

std::wstring MapDatabase::TablePath(const wchar_t* name) const {
    return folder_ + L"\\" + name;
}

bool MapDatabase::OpenIndex(IndexFile& file, const wchar_t* name, const std::uint16_t* types,
                            std::uint32_t typeCount) {
    const std::wstring path = TablePath(name);
    const bool opened = inContainer_ ? file.OpenInContainer(path.c_str()) : file.Open(path.c_str());
    if (!opened)
        return false;
    // A table with other field types than its readers expect counts as missing.
    if (types != nullptr && !file.HasKeyTypes(types, typeCount)) {
        file.Close();
        return false;
    }
    return true;
}

bool MapDatabase::OpenVarIndex(VarIndexFile& file, const wchar_t* name) {
    const std::wstring path = TablePath(name);
    return inContainer_ ? file.OpenInContainer(path.c_str()) : file.Open(path.c_str());
}

bool MapDatabase::RequiredFailed(std::uint32_t code, bool tolerant) {
    if (tolerant)
        return false;
    MapDatasetError::Report(code, ErrorSeverity::Error);
    return true;
}

bool MapDatabase::Open(const std::wstring& mapPath, std::uint32_t& flags, MapInfo& info,
                       bool descriptionsOnly, bool tolerant) {
    CriticalSectionGuard guard(lock_);
    mount_ = GetMapSfsMount();
    folder_ = FolderOf(mapPath);
    inContainer_ = !mount_.IsEmpty() && mount_->IsMounted(std::wstring());

    if (!descriptionsOnly && !areaIndex_.Open(folder_, inContainer_, tolerant))
        return false;
    if (OpenVarIndex(poiDescriptions_, kPoiDescriptions))
        flags |= MapTableFlags::kPoiDescriptions;
    if (descriptionsOnly)
        return true;

    // The two type tables come in a different order from a container.
    auto openTypeNames = [&] {
        return OpenIndex(typeNames_, kTypeNames, kTypeNameFields.data(), kTypeNameFields.size());
    };
    auto openTypeGroups = [&] { return typeGroups_.Load(TablePath(kTypeGroups), inContainer_); };
    const bool firstOpened = inContainer_ ? openTypeGroups() : openTypeNames();
    if (!firstOpened && RequiredFailed(MapDatasetError::kFirstTypeTable, tolerant))
        return false;
    const bool secondOpened = inContainer_ ? openTypeNames() : openTypeGroups();
    if (!secondOpened && RequiredFailed(MapDatasetError::kSecondTypeTable, tolerant))
        return false;
    if (!OpenIndex(postalCodes_, kPostalCodes, nullptr, 0) &&
        RequiredFailed(MapDatasetError::kPostalCodes, tolerant))
        return false;
    if (!OpenIndex(countryCodes_, kCountryCodes, kCountryCodeFields.data(),
                   kCountryCodeFields.size()) &&
        RequiredFailed(MapDatasetError::kCountryCodes, tolerant))
        return false;

    SetFlag(
        flags, MapTableFlags::kEntryPoints,
        OpenIndex(entryPoints_, kEntryPoints, kEntryPointFields.data(), kEntryPointFields.size()));
    const bool houseNumberIndex = OpenIndex(houseNumbers_, HouseNumberFormat::kIndexFileName,
                                            HouseNumberFormat::kIndexFieldTypes,
                                            std::size(HouseNumberFormat::kIndexFieldTypes));
    const bool houseNumberFiles = houseNumberFiles_.Open(folder_, inContainer_);
    SetFlag(flags, MapTableFlags::kHouseNumbers, houseNumberIndex || houseNumberFiles);

    // MapInfo.txt is read from where the tables are, the container included.
    const std::wstring mapInfo = TablePath(kMapInfo);
    signpostValueIsZero_ =
        MapSettingsFile(mapInfo, inContainer_).GetInt(kDbSection, kSignpostSegmentsKey, 0) == 0;
    SetFlag(flags, MapTableFlags::kSignposts,
            OpenVarIndex(signpostValueIsZero_ ? signpostsZero_ : signposts_, kSignposts));

    SetFlag(flags, MapTableFlags::kAdas, OpenVarIndex(adas_, kAdas));
    SetFlag(flags, MapTableFlags::kCountries,
            OpenIndex(countries_, kCountries, kCodedNameFields.data(), kCodedNameFields.size()));
    SetFlag(flags, MapTableFlags::kFederalStates,
            OpenIndex(federalStates_, kFederalStates, kCodedNameFields.data(),
                      kCodedNameFields.size()));

    info = ReadMapInfo(mapInfo, inContainer_);
    signTablesLoaded_ = signTables_.Load((folder_ + L"\\" + kSignFolder).c_str());
    return true;
}

void MapDatabase::Close() {
    CriticalSectionGuard guard(lock_);
    countries_.Close();
    federalStates_.Close();
    postalCodes_.Close();
    typeNames_.Close();
    entryPoints_.Close();
    houseNumbers_.Close();
    signpostsZero_.Close();
    signposts_.Close();
    adas_.Close();
    countryCodes_.Close();
    houseNumberFiles_.Close();
    poiDescriptions_.Close();
    areaIndex_.Close();
}

MapInfo MapDatabase::ReadMapInfo(const std::wstring& path) {
    return ReadMapInfo(path, MapContainerMounted());
}

MapInfo MapDatabase::ReadMapInfo(const std::wstring& path, bool inContainer) {
    MapInfo info;
    info.mapName = ReadString(kGeneralSection, kNameKey, path, inContainer);
    info.mapId = ReadString(kGeneralSection, kMapIdKey, path, inContainer);
    info.produced = ReadString(kGeneralSection, kProducedKey, path, inContainer);
    const std::wstring coord = ReadString(kDbSection, kCoordKey, path, inContainer);
    info.coordinateSystem = coord == L"E" ? 0 : coord == L"NA" ? 1 : coord == L"EA" ? 2 : -1;
    const std::wstring bytes = ReadString(kImportSection, kBytesKey, path, inContainer);
    info.byteOrder = bytes == L"LittleEndian" ? 0 : bytes == L"BigEndian" ? 1 : -1;
    info.formatVersion = MapSettingsFile(path, inContainer)
                             .GetInt(kDbSection, kFormatVersionKey, MapInfo::kCurrentFormatVersion);
    return info;
}

bool MapDatabase::CheckVersion(const std::wstring& mapPath, const wchar_t* moduleVersion,
                               const wchar_t* expectedProject) {
    const std::wstring file = FolderOf(mapPath) + L"\\" + kMapInfo;
    const bool inContainer = MapContainerMounted();
    const std::wstring mapImport = ReadString(kMapImportSection, kVersionKey, file, inContainer);
    const std::wstring postImport = ReadString(kPostImportSection, kVersionKey, file, inContainer);
    const std::wstring project = ReadString(kPostImportSection, kProjectNameKey, file, inContainer);
    const std::wstring poiImport = ReadString(kPoiImportSection, kVersionKey, file, inContainer);

    if (!project.empty() && project != (expectedProject != nullptr ? expectedProject : L"")) {
        MapDatasetError::Report(MapDatasetError::kProject, ErrorSeverity::Error);
        return false;
    }
    const std::wstring major = MajorVersion(moduleVersion != nullptr ? moduleVersion : L"");
    if (MajorVersion(mapImport) == major && MajorVersion(postImport) == major)
        return true;
    if (MajorVersion(poiImport) == major)
        return true;
    MapDatasetError::Report(MapDatasetError::kVersion, ErrorSeverity::Error);
    return false;
}

bool MapDatabase::GetPostalCode(std::uint32_t id, std::uint32_t selector, std::wstring& out) {
    CriticalSectionGuard guard(lock_);
    out.clear();
    if (!postalCodes_.IsOpen())
        return false;
    std::uint8_t key[4];
    Key32(key, id);
    RecordIterator at = postalCodes_.FindInterval(key, sizeof key, false);
    if (!at.IsValid())
        return false;
    // The slot that bits 8-13 choose must lie inside the record.
    const std::uint32_t slot = kPostalSlotsOffset + kPostalSlotSize * ((selector >> 8) & 63);
    if (slot + kPostalSlotSize > at.RecordSize())
        return false;
    const auto* text = reinterpret_cast<const char*>(at.Record() + slot);
    std::size_t length = 0;
    while (length < kPostalSlotSize && text[length] != '\0')
        ++length;
    const std::string narrow(text, length);
    wchar_t wide[kPostalSlotSize + 1] = {};
    AnsiToWide(wide, narrow.c_str(), kPostalSlotSize);
    out = wide;
    return true;
}

bool MapDatabase::GetEntryPoints(std::uint32_t id, std::vector<EntryPoint>& out) {
    CriticalSectionGuard guard(lock_);
    out.clear();
    if (!entryPoints_.IsOpen()) {
        MapDatasetError::Report(MapDatasetError::kNoEntryPoints, ErrorSeverity::Warning);
        return false;
    }
    std::uint8_t key[4];
    Key32(key, id);
    for (KeyIterator at = entryPoints_.Find(key, sizeof key, false); at.IsValid(); at.Next()) {
        if (at.RecordSize() >= kEntryPointSecondOffset + 4)
            out.emplace_back(ReadLe32(at.Record() + kEntryPointFirstOffset),
                             ReadLe32(at.Record() + kEntryPointSecondOffset));
    }
    return !out.empty();
}

bool MapDatabase::GetHouseNumberInfo(std::uint32_t id, HouseNumberInfo& out) {
    CriticalSectionGuard guard(lock_);
    if (houseNumbers_.IsOpen())
        return ReadHouseNumberRecords(houseNumbers_, id, out);
    if (houseNumberFiles_.IsUsable())
        return houseNumberFiles_.Read(id, out);
    MapDatasetError::Report(MapDatasetError::kNoHouseNumbers, ErrorSeverity::Warning);
    return false;
}

std::wstring MapDatabase::GetTypeName(std::uint16_t code) {
    CriticalSectionGuard guard(lock_);
    if (!typeNames_.IsOpen())
        return {};
    std::uint8_t key[2];
    Key16(key, code);
    KeyIterator at = typeNames_.Find(key, sizeof key, false);
    if (!at.IsValid())
        return {};
    return FieldText(at, kTypeNameOffset, kTypeNameSize);
}

TypeCodeIteratorPtr MapDatabase::EnumerateTypeCodes() {
    CriticalSectionGuard guard(lock_);
    return TypeCodeIteratorPtr(new (std::nothrow) TypeCodeIterator(typeNames_.IteratorAt(0)));
}

void MapDatabase::CreateAdasRecord(AdasRecordPtr& out, std::uint32_t objectId) {
    CriticalSectionGuard guard(lock_);
    out.release();
    std::uint8_t key[4];
    Key32(key, objectId);
    VarKeyIterator at = adas_.Find(key, sizeof key, false);
    if (!at.IsValid())
        return;
    std::vector<AdasSign> signs;
    if (signTablesLoaded_) {
        for (std::uint16_t number : GetSigns(signTables_, objectId)) {
            const SignLookupResult entry = LookupSign(signTables_, number);
            signs.push_back(AdasSign{number, entry.enumValue, entry.flag});
        }
    }
    out = AdasRecordPtr(new (std::nothrow) AdasRecord(at, std::move(signs)));
}

bool MapDatabase::FindCodedAreaName(std::int32_t kind, std::uint16_t code, std::wstring& out) {
    CriticalSectionGuard guard(lock_);
    out.clear();
    IndexFile* table = kind == AreaIndexFormat::kCountryKind ? &countries_
                       : kind == AreaIndexFormat::kStateKind ? &federalStates_
                                                             : nullptr;
    if (table == nullptr || !table->IsOpen())
        return false;
    std::uint8_t key[2];
    Key16(key, code);
    for (KeyIterator at = table->Find(key, sizeof key, false); at.IsValid(); at.Next()) {
        if (at.RecordSize() < kCodedNameOffset)
            continue;
        const auto value = ReadLeInt16(at.Record() + kCodedNameValueOffset);
        if (value >= AreaIndexFormat::kCodedNameMinValue) {
            out = FieldText(at, kCodedNameOffset, kTypeNameSize);
            return true;
        }
    }
    return false;
}

std::int32_t MapDatabase::GetAreaCount() {
    CriticalSectionGuard guard(lock_);
    return areaIndex_.GetAreaCount();
}

std::uint32_t MapDatabase::GetAreaReference(std::uint32_t cookie, std::uint32_t field) {
    CriticalSectionGuard guard(lock_);
    return areaIndex_.GetAreaReference(cookie, field);
}

std::int32_t MapDatabase::GetAreaKind(std::uint32_t areaRef) {
    CriticalSectionGuard guard(lock_);
    return areaIndex_.GetAreaKind(areaRef);
}

void MapDatabase::GetAreaBounds(GeoRectF& out, std::uint32_t areaRef) {
    CriticalSectionGuard guard(lock_);
    areaIndex_.GetAreaBounds(out, areaRef);
}

void MapDatabase::GetAreaName(std::wstring& out, std::uint32_t areaRef) {
    CriticalSectionGuard guard(lock_);
    areaIndex_.GetAreaName(out, areaRef, *this);
}

void MapDatabase::ListAreas(std::list<std::uint32_t>& out, std::uint32_t areaRef,
                            std::int32_t level) {
    CriticalSectionGuard guard(lock_);
    areaIndex_.ListAreas(out, areaRef, level);
}

bool MapDatabase::GetAreaChain(std::uint32_t areaRef, std::vector<std::uint32_t>& out) {
    CriticalSectionGuard guard(lock_);
    return areaIndex_.GetAreaChain(areaRef, out);
}

void MapDatabase::FindCodeAreaBounds(GeoRectF& out, std::uint32_t code) {
    CriticalSectionGuard guard(lock_);
    areaIndex_.FindCodeAreaBounds(out, code);
}
