#include "mapdata/index/IndexFormat.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/index/FieldTypes.h"

std::uint32_t IndexHeader::PageCount() const {
    std::uint32_t r = RecordsPerPage();
    return r != 0 ? recordCount / r + (recordCount % r != 0 ? 1 : 0) : 0;
}

std::uint32_t ParseIndexHeader(const std::uint8_t* bytes, std::size_t size, IndexHeader& out) {
    using namespace IndexFormat;
    out = IndexHeader();
    if (bytes == nullptr || size < kHeaderSize)
        return IndexError::kBadHeader;
    if (ReadLe32(bytes + kMagicOffset) != kMagic)
        return IndexError::kBadHeader;
    out.version = ReadLe32(bytes + kVersionOffset);
    if (out.version < kMinVersion)
        return IndexError::kOldVersion;
    out.pageSize = ReadLe16(bytes + kPageSizeOffset);
    out.recordSize = ReadLe16(bytes + kRecordSizeOffset);
    out.pageKeySize = ReadLe16(bytes + kPageKeySizeOffset);
    out.recordCount = ReadLe32(bytes + kRecordCountOffset);
    out.scrambled = out.version >= kScrambleVersion && ReadLe16(bytes + kScrambleFlagOffset) != 0;
    std::uint32_t fieldCount = ReadLe16(bytes + kFieldCountOffset);
    out.keyCount = ReadLe16(bytes + kKeyCountOffset);
    if (out.recordSize == 0 || out.recordSize > out.pageSize || fieldCount > kMaxFieldCount ||
        out.keyCount > fieldCount)
        return IndexError::kBadHeader;
    std::uint32_t fieldsEnd = 0;
    std::uint32_t keyEnd = 0;
    out.fieldTypes.resize(fieldCount);
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        std::uint16_t type = ReadLe16(bytes + kFieldTypesOffset + 2 * i);
        std::uint32_t width = FieldTypeWidth(type);
        if (type >= kFieldTypeCount || width == 0)
            return IndexError::kBadHeader;
        out.fieldTypes[i] = type;
        fieldsEnd += width;
        if (i < out.keyCount)
            keyEnd = fieldsEnd;
    }
    if (fieldsEnd > out.recordSize || keyEnd > out.pageKeySize)
        return IndexError::kBadHeader;
    return 0;
}
