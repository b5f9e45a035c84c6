#pragma once
// Byte offsets into a data file of variable-length records: a page reference and the
// offset within the page. A record starts with its 16-bit length.

#include "mapdata/cache/DataPageRef.h"

#include <cstdint>

class DataFileReader : public DataPageRef {
public:
    static constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

    DataFileReader() = default;
    explicit DataFileReader(const DataFilePtr& file) : DataPageRef(file) {}

    // Stands on the record at the byte offset; kNoRecord stands on page 0 and answers
    // false. True when the page is there and the record's 16-bit length (which must lie
    // inside the page) is not 0.
    bool SeekRecord(std::uint32_t offset);

    std::uint32_t OffsetInPage() const { return offset_; }
    // The absolute byte offset (page x page size + offset in the page); kNoRecord for 0.
    std::uint32_t GetOffset() const;
    // The bytes from the record to the end of its page; null without a page.
    const std::uint8_t* Data() const;
    std::uint32_t BytesLeftInPage() const;

private:
    std::uint32_t offset_ = 0;
};
