#pragma once
// The page sets of the zones from "2.ars": per zone a row of bits over the pages of the
// graph's last section, the union of the rows a route may use, and a value per zone pair
// that chooses between several start and target zones.

#include <cstddef>
#include <cstdint>
#include <vector>

class ZoneRows {
public:
    static constexpr std::uint32_t kMaxZones = 256;
    // Page numbers are 16-bit: a row never needs more bytes.
    static constexpr std::uint32_t kMaxRowBytes = 8192;

    // Reads the file whole through the route data streams. A missing file, a zone count or
    // row size above its limit, or a file shorter than its counts need: false.
    bool Read(const wchar_t* path);
    bool Parse(const std::uint8_t* bytes, std::size_t size);

    std::uint32_t Count() const { return count_; }
    std::uint32_t RowBytes() const { return rowBytes_; }
    std::uint32_t PairValue(std::uint32_t i, std::uint32_t j) const {
        return pairs_[static_cast<std::size_t>(i) * count_ + j];
    }
    bool RowHas(std::uint32_t zone, std::uint32_t page) const;

    void ClearActive();
    void AddToActive(std::uint32_t zone);
    // The page is in the active row; a page at or beyond 8 x row size is not.
    bool ActiveHas(std::uint32_t page) const;

private:
    std::uint32_t count_ = 0;
    std::uint32_t rowBytes_ = 0;
    std::vector<std::uint8_t> rows_; // count_ x rowBytes_
    std::vector<std::uint8_t> active_;
    std::vector<std::uint32_t> pairs_; // count_ x count_
};
