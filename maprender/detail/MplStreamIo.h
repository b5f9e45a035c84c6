#pragma once
// Little-endian field reads and writes of the style files over a FileStream. Each
// answers false when the stream holds or takes fewer bytes than the field has.

#include "framework/storage/FileStream.h"
#include "framework/storage/LittleEndian.h"

#include <cstdint>
#include <cstring>

namespace mpl_io {

inline bool ReadBytes(FileStream& s, void* buffer, std::uint32_t count) {
    return count == 0 || s.Read(buffer, count) == count;
}

inline bool WriteBytes(FileStream& s, const void* buffer, std::uint32_t count) {
    return count == 0 || s.Write(buffer, count) == count;
}

inline bool ReadU16(FileStream& s, std::uint16_t& value) {
    std::uint8_t b[2];
    if (!ReadBytes(s, b, 2))
        return false;
    value = ReadLe16(b);
    return true;
}

inline bool ReadI16(FileStream& s, std::int16_t& value) {
    std::uint16_t v;
    if (!ReadU16(s, v))
        return false;
    value = static_cast<std::int16_t>(v);
    return true;
}

inline bool ReadU32(FileStream& s, std::uint32_t& value) {
    std::uint8_t b[4];
    if (!ReadBytes(s, b, 4))
        return false;
    value = ReadLe32(b);
    return true;
}

inline bool ReadFloat(FileStream& s, float& value) {
    std::uint8_t b[4];
    if (!ReadBytes(s, b, 4))
        return false;
    value = ReadLeFloat(b);
    return true;
}

inline bool WriteU16(FileStream& s, std::uint16_t value) {
    std::uint8_t b[2];
    WriteLe16(b, value);
    return WriteBytes(s, b, 2);
}

inline bool WriteU32(FileStream& s, std::uint32_t value) {
    std::uint8_t b[4];
    WriteLe32(b, value);
    return WriteBytes(s, b, 4);
}

inline bool WriteFloat(FileStream& s, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteU32(s, bits);
}

} // namespace mpl_io
