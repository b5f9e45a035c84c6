#pragma once
// Layout of SFS container files. The reader in this folder and the container writer
// of the tests both take their numbers from here. All integers are little-endian.

#include "framework/storage/LittleEndian.h"

#include <cstdint>
#include <cstring>

namespace SfsFormat {

// The data space is cut into blocks of this many bytes; a block decodes into one
// cache slot of the same size.
constexpr std::uint32_t BlockSize = 32768;

// Header, 136 bytes at offset 0.
constexpr std::uint32_t HeaderSize = 136;
constexpr std::uint32_t EntryCountOffset = 0;
constexpr std::uint32_t DirectoryOffsetOffset = 4;
constexpr std::uint32_t BlockTableOffsetOffset = 8;
constexpr std::uint32_t DataSizeOffset = 16;
constexpr std::uint32_t LongestNameOffset = 20; // 16 bits
constexpr std::uint32_t MagicOffset = 22;
constexpr std::uint32_t VersionOffset = 26;
constexpr std::uint32_t ChecksumOffset = 30;
constexpr std::uint32_t ReservedOffset = 34; // 102 bytes up to the end of the header

// This system's own container magic ("RVSF").
constexpr std::uint8_t Magic[4] = {0x52, 0x56, 0x53, 0x46};
constexpr std::uint32_t Version = 300;

// Directory entries, 32 bytes each, sorted by (hash word 1, hash word 2) unsigned.
constexpr std::uint32_t EntrySize = 32;
constexpr std::uint32_t EntryHash1Offset = 0;
constexpr std::uint32_t EntryHash2Offset = 4;
constexpr std::uint32_t EntryNameRecordOffset = 8;
constexpr std::uint32_t EntryStartOffset = 12;
constexpr std::uint32_t EntrySizeOffset = 16;
constexpr std::uint32_t EntryReadOnlyOffset = 20; // 16 bits
constexpr std::uint32_t EntryAttributesOffset = 24;

constexpr std::uint32_t AttributeReadOnly = 0x01;
constexpr std::uint32_t AttributeDirectory = 0x10;

// Name records: 512 bytes in the data space; the NUL-terminated name starts at byte 4.
constexpr std::uint32_t NameRecordSize = 512;
constexpr std::uint32_t NameRecordNameOffset = 4;

// Stored block forms: 32768 stored bytes are raw; a shorter block starts with a marker
// byte, 1 for LZSS and any other value for the deflate family.
constexpr std::uint8_t LzssMarker = 1;
constexpr std::uint8_t ZipMarker = 0; // what the writer puts; the reader takes any value but 1
constexpr std::uint16_t ZipMethodStored = 0;
constexpr std::uint16_t ZipMethodDeflate = 8;

// The longest path the layer accepts: mount point plus the longest name inside.
constexpr std::uint32_t MaxPath = 260;

inline std::uint32_t BlockCount(std::uint32_t dataSize) {
    return dataSize / BlockSize + (dataSize % BlockSize != 0 ? 1 : 0);
}

using ::ReadLe16;
using ::ReadLe32;
using ::WriteLe16;
using ::WriteLe32;

// Sum of the header bytes as unsigned bytes, with the checksum field taken as zero.
inline std::uint32_t HeaderChecksum(const std::uint8_t* header) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < HeaderSize; ++i) {
        if (i < ChecksumOffset || i >= ChecksumOffset + 4) {
            sum += header[i];
        }
    }
    return sum;
}

} // namespace SfsFormat
