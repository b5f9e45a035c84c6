#pragma once
// RGB565 pixel arithmetic shared by every drawing operation on 16-bit bitmaps. All
// conversions truncate; nothing is rounded.

#include <cstdint>

// 0x00RRGGBB to RGB565.
inline std::uint16_t eGML_RGB32To565(std::uint32_t c) {
    return static_cast<std::uint16_t>((((c >> 16) & 0xF8) << 8) | (((c >> 8) & 0xFC) << 3) |
                                      ((c & 0xFF) >> 3));
}

// A grey level to RGB565.
inline std::uint16_t eGML_GreyTo565(std::uint8_t g) {
    return static_cast<std::uint16_t>(((g & 0xF8) << 8) | ((g & 0xFC) << 3) | (g >> 3));
}

// s over d with weight a (0..255): a + (a & 1) runs 0..256, so 255 gives s exactly and 0
// gives d. Each 8-bit channel c becomes d + floor((s - d) x weight / 256), so it stays
// between d and s. That equals (d x (256 - weight) + s x weight) >> 8, which lets red and
// blue share one 32-bit word (each lane stays below 65536).
inline std::uint16_t eGML_Blend565(std::uint16_t d, std::uint16_t s, std::uint32_t a) {
    const std::uint32_t w = a + (a & 1), v = 256 - w;
    const std::uint32_t rbD = ((std::uint32_t{d} & 0xF800) << 8) | ((std::uint32_t{d} << 3) & 0xF8);
    const std::uint32_t rbS = ((std::uint32_t{s} & 0xF800) << 8) | ((std::uint32_t{s} << 3) & 0xF8);
    const std::uint32_t gD = (std::uint32_t{d} >> 3) & 0xFC, gS = (std::uint32_t{s} >> 3) & 0xFC;
    const std::uint32_t rb = (rbD * v + rbS * w) >> 8;
    const std::uint32_t g = (gD * v + gS * w) >> 8;
    return static_cast<std::uint16_t>(((rb >> 8) & 0xF800) | ((g & 0xFC) << 3) |
                                      ((rb & 0xF8) >> 3));
}
