#include "routing/ZoneRows.h"

#include "framework/storage/LittleEndian.h"
#include "routing/MemoryRouteDataStream.h"

namespace {

bool HasBit(const std::uint8_t* row, std::uint32_t rowBytes, std::uint32_t page) {
    // Page 0 is the most significant bit of byte 0.
    if (page / 8 >= rowBytes) {
        return false;
    }
    return (row[page / 8] >> (7 - page % 8) & 1) != 0;
}

} // namespace

bool ZoneRows::Read(const wchar_t* path) {
    MemoryRouteDataStream stream;
    if (!OpenRouteDataStream(stream, path, 0)) {
        return false;
    }
    return Parse(stream.GetBuffer(), stream.Size());
}

bool ZoneRows::Parse(const std::uint8_t* bytes, std::size_t size) {
    count_ = rowBytes_ = 0;
    rows_.clear();
    active_.clear();
    pairs_.clear();
    if (size < 8) {
        return false;
    }
    const std::uint32_t rowBytes = ReadLe32(bytes);
    const std::uint32_t count = ReadLe32(bytes + 4);
    if (count > kMaxZones || rowBytes > kMaxRowBytes) {
        return false;
    }
    const std::uint64_t pairBytes = 4ull * count * count;
    const std::uint64_t rowsBytes = static_cast<std::uint64_t>(count) * rowBytes;
    if (size < 8 + pairBytes + rowsBytes) {
        return false;
    }
    pairs_.resize(static_cast<std::size_t>(count) * count);
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        pairs_[i] = ReadLe32(bytes + 8 + 4 * i);
    }
    const std::uint8_t* rows = bytes + 8 + pairBytes;
    rows_.assign(rows, rows + rowsBytes);
    active_.assign(rowBytes, 0);
    count_ = count;
    rowBytes_ = rowBytes;
    return true;
}

bool ZoneRows::RowHas(std::uint32_t zone, std::uint32_t page) const {
    if (zone >= count_) {
        return false;
    }
    return HasBit(rows_.data() + static_cast<std::size_t>(zone) * rowBytes_, rowBytes_, page);
}

void ZoneRows::ClearActive() {
    active_.assign(rowBytes_, 0);
}

void ZoneRows::AddToActive(std::uint32_t zone) {
    if (zone >= count_) {
        return;
    }
    const std::uint8_t* row = rows_.data() + static_cast<std::size_t>(zone) * rowBytes_;
    for (std::uint32_t b = 0; b < rowBytes_; ++b) {
        active_[b] |= row[b];
    }
}

bool ZoneRows::ActiveHas(std::uint32_t page) const {
    return HasBit(active_.data(), rowBytes_, page);
}
