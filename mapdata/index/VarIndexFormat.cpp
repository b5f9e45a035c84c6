#include "mapdata/index/VarIndexFormat.h"

#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFormat.h"

namespace {

std::uint16_t Read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

} // namespace

std::uint32_t ParseVarIndexHeader(const std::uint8_t* bytes, std::size_t size,
                                  VarIndexHeader& out)
{
    using namespace VarIndexFormat;
    out = VarIndexHeader();
    if (bytes == nullptr || size < kHeaderSize || Read32(bytes + kMagicOffset) != kMagic) {
        return IndexError::kBadHeader;
    }
    out.version = Read32(bytes + kVersionOffset);
    if (out.version < kMinVersion) {
        return IndexError::kOldVersion;
    }
    out.pageSize = Read16(bytes + kPageSizeOffset);
    out.pageKeySize = Read16(bytes + kPageKeySizeOffset);
    out.pageCount = Read32(bytes + kPageCountOffset);
    out.recordCount = Read32(bytes + kRecordCountOffset);
    out.collationColumn = bytes[kCollationOffset];
    const std::uint32_t fieldCount = Read16(bytes + kFieldCountOffset);
    if (fieldCount > kMaxFieldCount || out.collationColumn > kMaxCollationColumn ||
        out.pageSize < kLengthSize) {
        return IndexError::kBadHeader;
    }
    out.fieldTypes.resize(fieldCount);
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        const std::uint16_t type = Read16(bytes + kFieldTypesOffset + 2 * i);
        if (type >= kFieldTypeCount) {
            return IndexError::kBadHeader;
        }
        out.fieldTypes[i] = type;
    }
    return 0;
}
