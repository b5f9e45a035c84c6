#include "addressindex/ExStreetIndex.h"

#include "addressindex/detail/StreetFile.h"
#include "framework/storage/LittleEndian.h"
#include "platform/crt/WideText.h"

#include <algorithm>

using namespace ExStreetFormat;

bool ExStreetIndex::BuildExStreetIndex(const std::wstring& path) {
    return Build(path, false);
}

bool ExStreetIndex::BuildExStreetIndexFromContainer(const std::wstring& path) {
    return Build(path, true);
}

bool ExStreetIndex::Build(const std::wstring& path, bool inContainer) {
    StreetFile file;
    if (!file.Open(path, inContainer)) {
        return false;
    }
    path_ = path;
    std::uint64_t record = 0;
    std::uint32_t key = 0;
    while (file.ReadWordAt(record, key)) {
        const std::uint64_t countAt = record + 4;
        offsets_.emplace(key, static_cast<std::uint32_t>(countAt));
        std::uint32_t next = 0;
        // A next offset at or before this record would walk the chain for ever.
        if (!file.ReadWordAt(record + 8, next) || next <= record) {
            break;
        }
        record = next;
    }
    return true;
}

bool ExStreetIndex::LoadExStreetRecord(std::uint32_t key, StreetSet& set) const {
    return Load(key, set, false);
}

bool ExStreetIndex::LoadExStreetRecordFromContainer(std::uint32_t key, StreetSet& set) const {
    return Load(key, set, true);
}

bool ExStreetIndex::Load(std::uint32_t key, StreetSet& set, bool inContainer) const {
    StreetFile file;
    if (path_.empty() || !file.Open(path_, inContainer)) {
        return false;
    }
    std::vector<NameEntry>().swap(set.streets);
    set.sorted = false;
    const auto found = offsets_.find(key);
    if (found == offsets_.end()) {
        return false;
    }
    StreetFileCursor cursor(file, found->second);
    std::uint32_t count = 0;
    std::uint32_t next = 0;
    set.smallestId = StreetSet::kNoSmallestId;
    set.largestId = 0;
    if (!cursor.ReadWord(count) || !cursor.ReadWord(next)) {
        return true;
    }
    // Every entry takes at least its nine header bytes.
    const std::uint64_t fits = cursor.Remaining() / ExStreetFormat::kEntryHeaderSize;
    count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, fits));
    set.streets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t head[ExStreetFormat::kEntryHeaderSize];
        std::uint8_t name[256];
        if (!cursor.Read(head, sizeof head) || !cursor.Read(name, head[8])) {
            break; // the file ends inside the entry
        }
        const std::uint16_t flags = ReadLe16(head);
        NameEntry entry;
        entry.typeCode = ReadLeInt16(head + 2);
        entry.objectId = ReadLe32(head + 4);
        // Converted up to the first NUL, if any.
        entry.name.resize(head[8]);
        entry.name.resize(
            AnsiToWide(entry.name.data(), reinterpret_cast<const char*>(name), head[8]));
        entry.partIndex =
            static_cast<std::int8_t>(static_cast<std::uint8_t>(flags >> kNameIndexShift));
        entry.doubledTilde = (flags & kFlagDoubledTilde) != 0;
        entry.slash = (flags & kFlagSlash) != 0;
        entry.backslash = (flags & kFlagBackslash) != 0;
        entry.tilde = (flags & kFlagTilde) != 0;
        entry.distance = NameEntry::kNoDistance;
        set.smallestId = std::min(set.smallestId, entry.objectId);
        set.largestId = std::max(set.largestId, entry.objectId);
        set.streets.push_back(std::move(entry));
    }
    return true;
}
