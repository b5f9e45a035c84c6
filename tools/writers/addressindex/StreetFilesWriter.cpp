#include "tools/writers/addressindex/StreetFilesWriter.h"

#include "framework/storage/LittleEndian.h"

#include <stdexcept>

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    WriteLe32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

void SetWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    WriteLe32(&out[at], value);
}

} // namespace

void ExStreetWriter::AddRecord(std::uint32_t key, const std::vector<ExStreetEntryData>& entries) {
    for (const ExStreetEntryData& e : entries) {
        if (e.name.size() > 255) {
            throw std::invalid_argument("street names hold at most 255 bytes");
        }
    }
    records_.push_back({key, entries});
}

std::vector<std::uint8_t> ExStreetWriter::Bytes() const {
    std::vector<std::uint8_t> out;
    for (const Record& r : records_) {
        const std::size_t start = out.size();
        PutWord(out, r.key);
        PutWord(out, static_cast<std::uint32_t>(r.entries.size()));
        PutWord(out, 0); // next offset, set below
        for (const ExStreetEntryData& e : r.entries) {
            out.push_back(static_cast<std::uint8_t>(e.flags));
            out.push_back(static_cast<std::uint8_t>(e.flags >> 8));
            const std::uint16_t value = static_cast<std::uint16_t>(e.value);
            out.push_back(static_cast<std::uint8_t>(value));
            out.push_back(static_cast<std::uint8_t>(value >> 8));
            PutWord(out, e.id);
            out.push_back(static_cast<std::uint8_t>(e.name.size()));
            out.insert(out.end(), e.name.begin(), e.name.end());
        }
        SetWord(out, start + 8, static_cast<std::uint32_t>(out.size()));
    }
    return out;
}

std::uint32_t ExStreetWriter::RecordOffset(std::size_t n) const {
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < n && i < records_.size(); ++i) {
        at += 12;
        for (const ExStreetEntryData& e : records_[i].entries) {
            at += 9 + static_cast<std::uint32_t>(e.name.size());
        }
    }
    return at;
}

void LStreetWriter::AddNameItem(std::uint32_t key, const std::string& name,
                                const std::vector<std::uint32_t>& firstGroup,
                                const std::vector<std::uint32_t>& fullList) {
    if (!geoStreets_) {
        throw std::logic_error("name items belong to geo-street files");
    }
    if (fullList.size() < firstGroup.size()) {
        throw std::invalid_argument("the first group is part of the full list");
    }
    std::vector<std::uint32_t> words{static_cast<std::uint32_t>(firstGroup.size())};
    words.insert(words.end(), fullList.begin(), fullList.end());
    words.push_back(kClosingWord);
    keys_[key].push_back({name, static_cast<std::uint32_t>(words.size()), words});
}

void LStreetWriter::AddIdItem(std::uint32_t key, std::uint32_t streetId,
                              const std::vector<std::uint32_t>& ids) {
    if (geoStreets_) {
        throw std::logic_error("id items belong to files without geo streets");
    }
    std::vector<std::uint32_t> words = ids;
    words.push_back(kClosingWord);
    keys_[key].push_back(
        {std::to_string(streetId), static_cast<std::uint32_t>(words.size()), words});
}

void LStreetWriter::AddRawItem(std::uint32_t key, const std::string& name, std::uint32_t count,
                               const std::vector<std::uint32_t>& words) {
    keys_[key].push_back({name, count, words});
}

std::vector<std::uint8_t> LStreetWriter::Bytes() const {
    std::vector<std::uint8_t> out;
    PutWord(out, 0); // key table offset, set at the end
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table;
    for (const auto& [key, items] : keys_) {
        const std::size_t record = out.size();
        table.emplace_back(key, static_cast<std::uint32_t>(record));
        PutWord(out, 0); // id array offset
        for (const Item& item : items) {
            const std::string text = "|" + item.name + "@" + std::to_string(item.count);
            out.insert(out.end(), text.begin(), text.end());
        }
        SetWord(out, record, static_cast<std::uint32_t>(out.size()));
        for (const Item& item : items) {
            for (std::uint32_t w : item.words) {
                PutWord(out, w);
            }
        }
    }
    SetWord(out, 0, static_cast<std::uint32_t>(out.size()));
    for (const auto& [key, record] : table) {
        PutWord(out, key);
        PutWord(out, record);
    }
    return out;
}
