#include "tools/writers/mapdata/AreaIndexWriter.h"

#include "mapdata/database/AreaIndexFormat.h"
#include "mapdata/index/FieldTypes.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <algorithm>

using namespace AreaIndexFormat;

AreaIndexWriter::AreaIndexWriter()
    : eTree_(AreaTreeLayout::E, kETreePageSize), nTree_(AreaTreeLayout::N, kDefaultNPageSize) {}

int AreaIndexWriter::AddE(std::int32_t kind, const std::string& name, GeoRectF bounds, int parent,
                          std::uint32_t objectId) {
    AreaTreeRecordDef recordDef;
    recordDef.kind = kind;
    recordDef.name = name;
    recordDef.bounds = bounds;
    recordDef.parent = parent;
    recordDef.objectId = objectId;
    const int index = eTree_.Add(recordDef);
    if (parent >= 0)
        eTree_.Record(parent).subAreas.push_back(index);
    return index;
}

int AreaIndexWriter::AddN(std::int32_t kind, const std::string& name, GeoRectF bounds, int parent,
                          int eArea, std::uint32_t objectId) {
    AreaTreeRecordDef recordDef;
    recordDef.kind = kind;
    recordDef.name = name;
    recordDef.bounds = bounds;
    recordDef.parent = parent;
    recordDef.objectId = objectId;
    const int index = nTree_.Add(recordDef);
    nELinks_.push_back(eArea);
    if (parent >= 0)
        nTree_.Record(parent).subAreas.push_back(index);
    return index;
}

void AreaIndexWriter::Relate(int eArea, int nArea, std::uint32_t secondary) {
    related_.emplace_back(eArea, nArea);
    secondaries_.push_back(secondary);
}

void AreaIndexWriter::AddCookie(std::uint32_t firstCookie, std::vector<std::uint32_t> areaValues) {
    cookies_.emplace_back(firstCookie, std::move(areaValues));
}

void AreaIndexWriter::SetNPageSize(std::uint32_t bytes) {
    nPageSize_ = bytes;
    AreaTreeWriter resized(AreaTreeLayout::N, bytes);
    for (int i = 0; i < nTree_.Count(); ++i)
        resized.Add(nTree_.Record(i));
    nTree_ = resized;
}

std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> AreaIndexWriter::Files() const {
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> files;
    auto add = [&](const wchar_t* name, std::vector<std::uint8_t> bytes) {
        if (omitted_.count(name) == 0)
            files.emplace_back(name, std::move(bytes));
    };

    add(kETreeName, eTree_.Bytes());
    const std::vector<std::uint32_t> eOffsets = eTree_.Offsets();
    const std::vector<std::uint32_t> nOffsets = nTree_.Offsets();
    AreaTreeWriter nTree = nTree_;
    for (int i = 0; i < nTree.Count(); ++i) {
        if (nELinks_[i] >= 0)
            nTree.Record(i).eLink = eOffsets.at(nELinks_[i]);
    }
    add(kNTreeName, nTree.Bytes());

    AreaRelationWriter relations = relations_;
    for (std::size_t i = 0; i < related_.size(); ++i)
        relations.Add(eOffsets.at(related_[i].first), nOffsets.at(related_[i].second),
                      secondaries_[i]);
    add(kRelationsName, relations.Bytes());

    std::size_t width = 1;
    std::uint32_t lastCookie = 0;
    for (const auto& [cookie, values] : cookies_) {
        width = std::max(width, values.size());
        lastCookie = std::max(lastCookie, cookie);
    }
    std::vector<std::uint16_t> types(1 + width, kFieldUInt32);
    IndexFileWriter cookieIndex(types, 1);
    auto record = [&](std::uint32_t cookie, const std::vector<std::uint32_t>& values) {
        std::vector<IndexValue> fields{IndexValue(cookie)};
        for (std::size_t i = 0; i < width; ++i)
            fields.emplace_back(i < values.size() ? values[i] : 0u);
        cookieIndex.AddRecord(fields);
    };
    for (const auto& [cookie, values] : cookies_)
        record(cookie, values);
    record(closingCookie_ != 0 ? closingCookie_ : lastCookie + 1, {});
    cookieIndex.SortByKey();
    add(kCookieIndexName, cookieIndex.Bytes());

    if (nPageSize_ != 0) {
        IniTextWriter settings;
        settings.Set(kSettingsSection, kNPageSizeKey, static_cast<int>(nPageSize_));
        const std::string text = settings.Text();
        add(kSettingsName, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return files;
}

void AreaIndexWriter::WriteTo(const DeviceFiles& root, const std::wstring& folder) const {
    for (const auto& [name, bytes] : Files())
        root.WriteHostFile(folder + L"\\" + name, bytes);
}
