#pragma once
// Writer of variable-length index files (the 152-byte header, data pages of
// length-prefixed records, the page key table). Every test that needs such a file
// makes it here.
//
//   VarIndexFileWriter w({kFieldUInt32});          // the key fields
//   w.SetPageSize(64);
//   w.AddRecord({7}, "signpost text");              // key values, then the rest
//   w.BreakPage();                                  // the next record starts a page
//   std::vector<std::uint8_t> bytes = w.Bytes();
//
// Records go into the pages in the order they are added; a record that does not fit
// the rest of a page starts the next one. A page whose records leave room for a length
// ends with a 0 length, otherwise at the page end. Key fields are laid out as the
// fixed-length index writer lays out fields.

#include "tools/writers/mapdata/IndexFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class DeviceFiles;

class VarIndexFileWriter {
public:
    explicit VarIndexFileWriter(std::vector<std::uint16_t> fieldTypes);

    // Defaults: page size 256, page key size = the key fields' size, version 4022002,
    // collation column 6.
    void SetPageSize(std::uint32_t bytes) { pageSize_ = bytes; }
    void SetPageKeySize(std::uint32_t bytes) { pageKeySize_ = bytes; }
    void SetVersion(std::uint32_t version) { version_ = version; }
    void SetCollationColumn(std::uint32_t column) { collationColumn_ = column; }

    // The key fields' values, then further bytes of the record.
    void AddRecord(const std::vector<IndexValue>& keyValues, const std::string& rest = {});
    // A record of exactly these bytes.
    void AddRawRecord(std::vector<std::uint8_t> bytes);
    // The next record starts a new page.
    void BreakPage();
    // A page without records (its first length is 0); its page key is the key of the
    // last record added before it.
    void AddEmptyPage();

    // A search key: the values laid out as the leading fields of a record.
    std::vector<std::uint8_t> Key(const std::vector<IndexValue>& values) const;
    std::uint32_t PageCount() const { return static_cast<std::uint32_t>(pages_.size()); }
    std::uint32_t RecordCount() const { return recordCount_; }

    std::vector<std::uint8_t> HeaderBytes() const;
    std::vector<std::uint8_t> Bytes() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const;

private:
    struct Page {
        std::vector<std::uint8_t> bytes;   // the records with their lengths
        std::vector<std::uint8_t> pageKey; // the first record's key bytes
    };

    std::uint32_t KeySize() const;
    std::uint32_t PageKeySize() const;

    std::vector<std::uint16_t> fieldTypes_;
    std::uint32_t pageSize_ = 256;
    std::uint32_t pageKeySize_ = 0;
    std::uint32_t version_ = 4022002;
    std::uint32_t collationColumn_ = 6;
    std::vector<Page> pages_;
    bool breakPage_ = true;
    std::uint32_t recordCount_ = 0;
    std::vector<std::uint8_t> lastKey_;
};
