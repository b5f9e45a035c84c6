#pragma once
// Little-endian fields of map files, read from bytes whose bounds the caller has checked.

#include <bit>
#include <cstdint>

inline std::uint16_t ReadUInt16LE(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadUInt32LE(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t ReadInt32LE(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(ReadUInt32LE(p));
}

inline float ReadFloatLE(const std::uint8_t* p)
{
    return std::bit_cast<float>(ReadUInt32LE(p));
}
