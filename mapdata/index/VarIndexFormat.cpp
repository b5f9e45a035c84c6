#include "mapdata/index/VarIndexFormat.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFormat.h"

std::uint32_t ParseVarIndexHeader(const std::uint8_t* bytes, std::size_t size,
                                  VarIndexHeader& out) {
    using namespace VarIndexFormat;
    out = VarIndexHeader();
    if (bytes == nullptr || size < kHeaderSize || ReadLe32(bytes + kMagicOffset) != kMagic) {
        return IndexError::kBadHeader;
    }
    out.version = ReadLe32(bytes + kVersionOffset);
    if (out.version < kMinVersion) {
        return IndexError::kOldVersion;
    }
    out.pageSize = ReadLe16(bytes + kPageSizeOffset);
    out.pageKeySize = ReadLe16(bytes + kPageKeySizeOffset);
    out.pageCount = ReadLe32(bytes + kPageCountOffset);
    out.recordCount = ReadLe32(bytes + kRecordCountOffset);
    out.collationColumn = bytes[kCollationOffset];
    const std::uint32_t fieldCount = ReadLe16(bytes + kFieldCountOffset);
    if (fieldCount > kMaxFieldCount || out.collationColumn > kMaxCollationColumn ||
        out.pageSize < kLengthSize) {
        return IndexError::kBadHeader;
    }
    out.fieldTypes.resize(fieldCount);
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        const std::uint16_t type = ReadLe16(bytes + kFieldTypesOffset + 2 * i);
        if (type >= kFieldTypeCount) {
            return IndexError::kBadHeader;
        }
        out.fieldTypes[i] = type;
    }
    return 0;
}
