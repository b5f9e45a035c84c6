#include "mapdata/database/TypeGroupTable.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/index/TableStream.h"

namespace {

bool ReadWord(TableStream& stream, std::uint32_t& out) {
    std::uint8_t bytes[4];
    if (stream.Read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    out = ReadLe32(bytes);
    return true;
}

} // namespace

bool TypeGroupTable::Load(const std::wstring& path, bool inContainer) {
    Clear();
    TableStream stream;
    if (!stream.Open(path.c_str(), inContainer))
        return false;
    return Load(stream);
}

bool TypeGroupTable::Load(TableStream& stream) {
    Clear();
    const std::uint64_t size = stream.Size();
    std::uint64_t position = 0;
    for (;;) {
        std::uint32_t key = 0;
        if (!ReadWord(stream, key))
            return true;
        std::uint32_t count = 0;
        if (!ReadWord(stream, count))
            return false;
        position += 8;
        // A count larger than the rest of the file cannot be read: refuse it before
        // reserving room for it.
        const std::uint64_t bytes = std::uint64_t(count) * 4;
        if (position > size || bytes > size - position)
            return false;
        std::vector<std::uint32_t> values(count);
        for (std::uint32_t& value : values) {
            if (!ReadWord(stream, value))
                return false;
        }
        position += bytes;
        groups_.emplace(key, std::move(values));
    }
}

const std::vector<std::uint32_t>* TypeGroupTable::Find(std::uint32_t key) const {
    auto it = groups_.find(key);
    return it != groups_.end() ? &it->second : nullptr;
}
