#pragma once
// Writer of index files (the 550-byte header, data pages of fixed-size records, the page
// key table), plain or scrambled. Every test that needs an index file makes it here.
//
//   IndexFileWriter w({kFieldString16, kFieldUInt32}, 1);   // field types, key fields
//   w.SetPageSize(600);
//   w.AddRecord({"BERLIN", 7});
//   w.SortByKey();                                          // the reader's collation
//   std::vector<std::uint8_t> bytes = w.Bytes();
//
// Records are written in the order they are held; the page key table holds the leading
// pageKeySize bytes of the first record of each page.

#include <cstdint>
#include <string>
#include <vector>

class SfsContainerWriter;
class DeviceFiles;

// One field value: integers for the integer types, numbers for float and double, text
// (8-bit Latin-1 bytes, zero-padded to the field width) for the string types.
class IndexValue {
public:
    IndexValue(int v) : integer_(static_cast<std::int64_t>(v)), number_(v) {}
    IndexValue(unsigned v) : integer_(v), number_(v) {}
    IndexValue(long long v) : integer_(v), number_(static_cast<double>(v)) {}
    IndexValue(unsigned long long v)
        : integer_(static_cast<std::int64_t>(v)), number_(static_cast<double>(v)) {}
    IndexValue(double v) : integer_(static_cast<std::int64_t>(v)), number_(v) {}
    IndexValue(const char* text) : text_(text) {}
    IndexValue(std::string text) : text_(std::move(text)) {}

    // The value laid out as a field of the type.
    std::vector<std::uint8_t> Encode(std::uint32_t type) const;
    // The leading fields of a key: value i laid out as a field of types[i], as far as
    // both lists go.
    static std::vector<std::uint8_t> EncodeKey(const std::vector<IndexValue>& values,
                                               const std::vector<std::uint16_t>& types);

private:
    std::int64_t integer_ = 0;
    double number_ = 0;
    std::string text_;
};

class IndexFileWriter {
public:
    IndexFileWriter(std::vector<std::uint16_t> fieldTypes, std::uint32_t keyCount);

    // Defaults: page size 1024, record size = the fields' size, page key size = the key
    // fields' size, version 9021997, not scrambled.
    void SetPageSize(std::uint32_t bytes) { pageSize_ = bytes; }
    void SetRecordSize(std::uint32_t bytes) { recordSize_ = bytes; }
    void SetPageKeySize(std::uint32_t bytes) { pageKeySize_ = bytes; }
    void SetVersion(std::uint32_t version) { version_ = version; }
    void SetScrambled(bool scrambled) { scrambled_ = scrambled; }

    std::uint32_t PageSize() const { return pageSize_; }
    std::uint32_t RecordSize() const;
    std::uint32_t PageKeySize() const;
    std::uint32_t RecordsPerPage() const { return pageSize_ / RecordSize(); }
    std::uint32_t PageCount() const;
    std::size_t RecordCount() const { return records_.size(); }

    // One value per field, in field order.
    void AddRecord(const std::vector<IndexValue>& values);
    // Bytes of a whole record (cut or zero-padded to the record size).
    void AddRawRecord(std::vector<std::uint8_t> bytes);
    // Stable sort by the key fields, with the reader's collating comparison.
    void SortByKey();

    // A search key: the values laid out as the leading fields of a record.
    std::vector<std::uint8_t> Key(const std::vector<IndexValue>& values) const;

    // The 550 header bytes alone (the scramble flag written when set).
    std::vector<std::uint8_t> HeaderBytes() const;
    // The whole file.
    std::vector<std::uint8_t> Bytes() const;
    // The whole file written to a device path.
    void WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const;
    // The whole file added to a container under the name.
    void AddTo(SfsContainerWriter& container, const std::wstring& name) const;

private:
    std::uint32_t FieldsSize() const;
    std::uint32_t KeySize() const;

    std::vector<std::uint16_t> fieldTypes_;
    std::uint32_t keyCount_;
    std::uint32_t pageSize_ = 1024;
    std::uint32_t recordSize_ = 0;
    std::uint32_t pageKeySize_ = 0;
    std::uint32_t version_ = 9021997;
    bool scrambled_ = false;
    std::vector<std::vector<std::uint8_t>> records_;
};
