#pragma once
// Little-endian fields of the index file writers' headers and records, written into a
// buffer that already holds the field's bytes.

#include "framework/storage/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace IndexBytes {

inline void Put16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    WriteLe16(bytes.data() + offset, static_cast<std::uint16_t>(value));
}

inline void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    WriteLe32(bytes.data() + offset, value);
}

} // namespace IndexBytes
