#include "framework/storage/detail/SfsHeader.h"

#include "framework/storage/SfsErrors.h"
#include "framework/storage/SfsFormat.h"

#include <cstring>

using namespace SfsFormat;

std::int32_t SfsHeader::Validate(const std::uint8_t* bytes) {
    if (std::memcmp(bytes + MagicOffset, Magic, sizeof(Magic)) != 0) {
        return SFS_ERR_BadHeader;
    }
    if (ReadLe32(bytes + VersionOffset) != Version) {
        return SFS_ERR_UnknownVersion;
    }
    if (HeaderChecksum(bytes) != ReadLe32(bytes + ChecksumOffset)) {
        return SFS_ERR_CorruptedHeader;
    }
    return 0;
}

SfsHeader SfsHeader::Parse(const std::uint8_t* bytes) {
    SfsHeader h;
    h.entryCount = ReadLe32(bytes + EntryCountOffset);
    h.directoryOffset = ReadLe32(bytes + DirectoryOffsetOffset);
    h.blockTableOffset = ReadLe32(bytes + BlockTableOffsetOffset);
    h.dataSize = ReadLe32(bytes + DataSizeOffset);
    h.longestName = ReadLe16(bytes + LongestNameOffset);
    return h;
}
