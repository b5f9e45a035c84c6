#pragma once
// The position of a crossing record in a page file: page number and byte offset within the
// page, the two halves of one 32-bit word (page in the low half). Page 0xFFFF means none.

#include <cstdint>

struct RecordPos {
    static constexpr std::uint16_t kNoPage = 0xFFFF;

    std::uint16_t page = kNoPage;
    std::uint16_t offset = kNoPage;

    static constexpr RecordPos None() { return RecordPos{kNoPage, kNoPage}; }
    static constexpr RecordPos FromWord(std::uint32_t word) {
        return RecordPos{static_cast<std::uint16_t>(word), static_cast<std::uint16_t>(word >> 16)};
    }
    constexpr std::uint32_t ToWord() const {
        return static_cast<std::uint32_t>(page) | (static_cast<std::uint32_t>(offset) << 16);
    }
    constexpr bool IsNone() const { return page == kNoPage; }
    // File order: by page, then by offset.
    constexpr bool IsBefore(const RecordPos& other) const {
        return page < other.page || (page == other.page && offset < other.offset);
    }
    friend constexpr bool operator==(const RecordPos&, const RecordPos&) = default;
};
