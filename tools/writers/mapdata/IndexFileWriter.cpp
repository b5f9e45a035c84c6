#include "tools/writers/mapdata/IndexFileWriter.h"

#include "mapdata/index/ComparatorList.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFormat.h"
#include "mapdata/index/KeyFieldList.h"
#include "mapdata/index/ScrambleBuffer.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/mapdata/IndexBytes.h"

#include <algorithm>
#include <cstring>

using IndexBytes::Put16;
using IndexBytes::Put32;

std::vector<std::uint8_t> IndexValue::Encode(std::uint32_t type) const {
    std::uint32_t width = FieldTypeWidth(type);
    std::vector<std::uint8_t> bytes(width, 0);
    if (IsStringFieldType(type)) {
        std::memcpy(bytes.data(), text_.data(), std::min<std::size_t>(text_.size(), width));
    } else if (type == kFieldFloat) {
        float f = static_cast<float>(number_);
        std::memcpy(bytes.data(), &f, 4);
    } else if (type == kFieldDouble) {
        std::memcpy(bytes.data(), &number_, 8);
    } else {
        std::uint64_t bits = static_cast<std::uint64_t>(integer_);
        for (std::uint32_t i = 0; i < width; ++i)
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return bytes;
}

std::vector<std::uint8_t> IndexValue::EncodeKey(const std::vector<IndexValue>& values,
                                                const std::vector<std::uint16_t>& types) {
    std::vector<std::uint8_t> key;
    for (std::size_t i = 0; i < values.size() && i < types.size(); ++i) {
        std::vector<std::uint8_t> field = values[i].Encode(types[i]);
        key.insert(key.end(), field.begin(), field.end());
    }
    return key;
}

IndexFileWriter::IndexFileWriter(std::vector<std::uint16_t> fieldTypes, std::uint32_t keyCount)
    : fieldTypes_(std::move(fieldTypes)), keyCount_(keyCount) {}

std::uint32_t IndexFileWriter::FieldsSize() const {
    std::uint32_t size = 0;
    for (std::uint16_t type : fieldTypes_)
        size += FieldTypeWidth(type);
    return size;
}

std::uint32_t IndexFileWriter::KeySize() const {
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < keyCount_ && i < fieldTypes_.size(); ++i)
        size += FieldTypeWidth(fieldTypes_[i]);
    return size;
}

std::uint32_t IndexFileWriter::RecordSize() const {
    return recordSize_ != 0 ? recordSize_ : FieldsSize();
}

std::uint32_t IndexFileWriter::PageKeySize() const {
    return pageKeySize_ != 0 ? pageKeySize_ : KeySize();
}

std::uint32_t IndexFileWriter::PageCount() const {
    std::uint32_t r = RecordsPerPage();
    return r == 0 ? 0 : static_cast<std::uint32_t>((records_.size() + r - 1) / r);
}

void IndexFileWriter::AddRecord(const std::vector<IndexValue>& values) {
    std::vector<std::uint8_t> record;
    for (std::size_t i = 0; i < fieldTypes_.size(); ++i) {
        std::vector<std::uint8_t> field =
            i < values.size() ? values[i].Encode(fieldTypes_[i])
                              : std::vector<std::uint8_t>(FieldTypeWidth(fieldTypes_[i]), 0);
        record.insert(record.end(), field.begin(), field.end());
    }
    AddRawRecord(std::move(record));
}

void IndexFileWriter::AddRawRecord(std::vector<std::uint8_t> bytes) {
    bytes.resize(RecordSize(), 0);
    records_.push_back(std::move(bytes));
}

void IndexFileWriter::SortByKey() {
    KeyFieldList fields;
    if (!fields.Build(fieldTypes_.data(), static_cast<std::uint32_t>(fieldTypes_.size()),
                      keyCount_))
        return;
    ComparatorList list =
        ComparatorList::FromKeyFields(fields, ComparatorSet::Collating, kIndexFileCollationColumn);
    std::uint32_t keySize = KeySize();
    std::stable_sort(records_.begin(), records_.end(),
                     [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
                         return list.Compare(a.data(), keySize, b.data(), keySize) < 0;
                     });
}

std::vector<std::uint8_t> IndexFileWriter::Key(const std::vector<IndexValue>& values) const {
    return IndexValue::EncodeKey(values, fieldTypes_);
}

std::vector<std::uint8_t> IndexFileWriter::HeaderBytes() const {
    using namespace IndexFormat;
    std::vector<std::uint8_t> header(kHeaderSize, 0);
    Put32(header, kMagicOffset, kMagic);
    Put32(header, kVersionOffset, version_);
    Put16(header, kPageSizeOffset, pageSize_);
    Put16(header, kRecordSizeOffset, RecordSize());
    Put16(header, kPageKeySizeOffset, PageKeySize());
    Put32(header, kRecordCountOffset, static_cast<std::uint32_t>(records_.size()));
    Put16(header, kFieldCountOffset, static_cast<std::uint32_t>(fieldTypes_.size()));
    Put16(header, kKeyCountOffset, keyCount_);
    for (std::size_t i = 0; i < fieldTypes_.size() && i < kMaxFieldCount; ++i)
        Put16(header, kFieldTypesOffset + 2 * i, fieldTypes_[i]);
    Put16(header, kScrambleFlagOffset, scrambled_ ? 1 : 0);
    return header;
}

std::vector<std::uint8_t> IndexFileWriter::Bytes() const {
    std::uint32_t pages = PageCount();
    std::uint32_t perPage = RecordsPerPage();
    std::uint32_t recordSize = RecordSize();
    std::uint32_t keySize = PageKeySize();
    std::size_t tableOffset = std::size_t(pages + 1) * pageSize_;
    std::size_t tableSize = std::size_t(pages) * keySize;
    // Pages smaller than the header overlap it; the layout is then as the offsets say.
    std::vector<std::uint8_t> file(
        std::max<std::size_t>(tableOffset + tableSize, IndexFormat::kHeaderSize), 0);
    std::vector<std::uint8_t> header = HeaderBytes();
    std::memcpy(file.data(), header.data(), header.size());

    std::vector<std::uint8_t> table(tableSize, 0);
    for (std::size_t n = 0; n < records_.size(); ++n) {
        std::size_t page = n / perPage + 1;
        std::size_t offset = page * pageSize_ + (n % perPage) * recordSize;
        // Records added before a change of the record size are cut or zero-padded.
        const std::vector<std::uint8_t>& record = records_[n];
        std::memcpy(file.data() + offset, record.data(),
                    std::min<std::size_t>(recordSize, record.size()));
        if (n % perPage == 0)
            std::memcpy(table.data() + (page - 1) * keySize, record.data(),
                        std::min<std::size_t>({keySize, recordSize, record.size()}));
    }
    if (scrambled_) {
        for (std::uint32_t page = 1; page <= pages; ++page)
            ScrambleBuffer(file.data() + std::size_t(page) * pageSize_, pageSize_,
                           IndexScramble::PageSeed(page));
        ScrambleBuffer(table.data(), table.size(), IndexScramble::kPageKeyTableSeed);
    }
    if (!table.empty())
        std::memcpy(file.data() + tableOffset, table.data(), table.size());
    return file;
}

void IndexFileWriter::WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const {
    root.WriteHostFile(devicePath, Bytes());
}

void IndexFileWriter::AddTo(SfsContainerWriter& container, const std::wstring& name) const {
    container.Add(name, Bytes());
}
