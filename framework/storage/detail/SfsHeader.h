#pragma once
// The 136-byte header of a container file.

#include <cstdint>

struct SfsHeader {
    std::uint32_t entryCount = 0;
    std::uint32_t directoryOffset = 0;
    std::uint32_t blockTableOffset = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t longestName = 0;

    // Checks magic, version and checksum of the header bytes; answers 0 or the error
    // code (SFS_ERR_BadHeader, SFS_ERR_UnknownVersion, SFS_ERR_CorruptedHeader).
    static std::int32_t Validate(const std::uint8_t* bytes);
    static SfsHeader Parse(const std::uint8_t* bytes);
};
