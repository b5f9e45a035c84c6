#include "mapdata/database/detail/AreaRelations.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/database/AreaIndexFormat.h"
#include "mapdata/index/TableStream.h"

#include <algorithm>

void AreaRelations::Clear() {
    eToN_.clear();
    nToE_.clear();
}

void AreaRelations::Load(TableStream& stream) {
    using AreaIndexFormat::kRelationRecordSize;
    eToN_.reserve(AreaIndexFormat::kRelationReserve);
    nToE_.reserve(AreaIndexFormat::kRelationReserve);
    std::uint8_t record[kRelationRecordSize];
    while (stream.Read(record, kRelationRecordSize) == kRelationRecordSize)
        Add(ReadLe32(record), ReadLe32(record + 4), ReadLe32(record + 8));
    Sort();
}

void AreaRelations::Add(std::uint32_t eOffset, std::uint32_t nOffset, std::uint32_t secondary) {
    eToN_.emplace_back(eOffset, nOffset);
    if (secondary == 0)
        nToE_.emplace_back(nOffset, eOffset);
}

void AreaRelations::Sort() {
    std::sort(eToN_.begin(), eToN_.end());
    std::sort(nToE_.begin(), nToE_.end());
    eToN_.shrink_to_fit();
    nToE_.shrink_to_fit();
}

std::vector<std::uint32_t> AreaRelations::NOfE(std::uint32_t eOffset) const {
    return Seconds(eToN_, eOffset);
}

std::vector<std::uint32_t> AreaRelations::EOfN(std::uint32_t nOffset) const {
    return Seconds(nToE_, nOffset);
}

bool AreaRelations::HasNKey(std::uint32_t nOffset) const {
    auto it = std::lower_bound(nToE_.begin(), nToE_.end(), Pair(nOffset, 0));
    return it != nToE_.end() && it->first == nOffset;
}

std::vector<std::uint32_t> AreaRelations::Seconds(const std::vector<Pair>& table,
                                                  std::uint32_t first) {
    std::vector<std::uint32_t> out;
    for (auto it = std::lower_bound(table.begin(), table.end(), Pair(first, 0));
         it != table.end() && it->first == first; ++it)
        out.push_back(it->second);
    return out;
}
