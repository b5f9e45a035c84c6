#pragma once
// Map and container files store their fields little-endian; the caller checks the bounds.

#include <bit>
#include <cstdint>

inline std::uint16_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadLe24(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}

inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return ReadLe24(p) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int16_t ReadLeInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(ReadLe16(p));
}

inline std::int32_t ReadLeInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(ReadLe32(p));
}

inline float ReadLeFloat(const std::uint8_t* p) {
    return std::bit_cast<float>(ReadLe32(p));
}

inline void WriteLe16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteLe32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}
