#include "tools/writers/mapdata/VarIndexFileWriter.h"

#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/VarIndexFormat.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/mapdata/IndexBytes.h"

#include <algorithm>
#include <cstring>

using IndexBytes::Put16;
using IndexBytes::Put32;

VarIndexFileWriter::VarIndexFileWriter(std::vector<std::uint16_t> fieldTypes)
    : fieldTypes_(std::move(fieldTypes)) {}

std::uint32_t VarIndexFileWriter::KeySize() const {
    std::uint32_t size = 0;
    for (std::uint16_t type : fieldTypes_) {
        size += FieldTypeWidth(type);
    }
    return size;
}

std::uint32_t VarIndexFileWriter::PageKeySize() const {
    return pageKeySize_ != 0 ? pageKeySize_ : KeySize();
}

std::vector<std::uint8_t> VarIndexFileWriter::Key(const std::vector<IndexValue>& values) const {
    return IndexValue::EncodeKey(values, fieldTypes_);
}

void VarIndexFileWriter::AddRecord(const std::vector<IndexValue>& keyValues,
                                   const std::string& rest) {
    std::vector<std::uint8_t> record = Key(keyValues);
    record.insert(record.end(), rest.begin(), rest.end());
    AddRawRecord(std::move(record));
}

void VarIndexFileWriter::AddRawRecord(std::vector<std::uint8_t> bytes) {
    using VarIndexFormat::kLengthSize;
    const std::size_t needed = kLengthSize + bytes.size();
    if (breakPage_ || pages_.empty() || pages_.back().bytes.size() + needed > pageSize_) {
        pages_.push_back(Page{});
        breakPage_ = false;
    }
    Page& page = pages_.back();
    if (page.bytes.empty()) {
        page.pageKey.assign(bytes.begin(),
                            bytes.begin() + std::min<std::size_t>(bytes.size(), PageKeySize()));
    }
    const std::size_t at = page.bytes.size();
    page.bytes.resize(at + kLengthSize);
    Put32(page.bytes, at, static_cast<std::uint32_t>(bytes.size()));
    page.bytes.insert(page.bytes.end(), bytes.begin(), bytes.end());
    lastKey_.assign(bytes.begin(),
                    bytes.begin() + std::min<std::size_t>(bytes.size(), PageKeySize()));
    ++recordCount_;
}

void VarIndexFileWriter::BreakPage() {
    breakPage_ = true;
}

void VarIndexFileWriter::AddEmptyPage() {
    Page page;
    page.pageKey = lastKey_;
    pages_.push_back(std::move(page));
    breakPage_ = true;
}

std::vector<std::uint8_t> VarIndexFileWriter::HeaderBytes() const {
    using namespace VarIndexFormat;
    std::vector<std::uint8_t> header(kHeaderSize, 0);
    Put32(header, kMagicOffset, kMagic);
    Put32(header, kVersionOffset, version_);
    Put16(header, kPageSizeOffset, pageSize_);
    Put16(header, kPageKeySizeOffset, PageKeySize());
    Put32(header, kPageCountOffset, PageCount());
    Put32(header, kRecordCountOffset, recordCount_);
    Put16(header, kFieldCountOffset, static_cast<std::uint32_t>(fieldTypes_.size()));
    for (std::size_t i = 0; i < fieldTypes_.size() && i < kMaxFieldCount; ++i) {
        Put16(header, kFieldTypesOffset + 2 * i, fieldTypes_[i]);
    }
    header[kCollationOffset] = static_cast<std::uint8_t>(collationColumn_);
    return header;
}

std::vector<std::uint8_t> VarIndexFileWriter::Bytes() const {
    const std::size_t pages = pages_.size();
    const std::size_t keySize = PageKeySize();
    const std::size_t tableOffset = (pages + 1) * pageSize_;
    // The header lies in page 0; pages smaller than it overlap it.
    std::vector<std::uint8_t> file(
        std::max<std::size_t>(tableOffset + pages * keySize, VarIndexFormat::kHeaderSize), 0);
    const std::vector<std::uint8_t> header = HeaderBytes();
    std::memcpy(file.data(), header.data(), header.size());
    for (std::size_t p = 0; p < pages; ++p) {
        const Page& page = pages_[p];
        // The bytes after the last record are 0: the terminating length where it fits.
        std::copy_n(page.bytes.begin(), std::min<std::size_t>(page.bytes.size(), pageSize_),
                    file.begin() + static_cast<std::ptrdiff_t>((p + 1) * pageSize_));
        std::copy_n(page.pageKey.begin(), std::min(page.pageKey.size(), keySize),
                    file.begin() + static_cast<std::ptrdiff_t>(tableOffset + p * keySize));
    }
    return file;
}

void VarIndexFileWriter::WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const {
    root.WriteHostFile(devicePath, Bytes());
}
