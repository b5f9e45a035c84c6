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
// gives d. Each channel moves by floor((s - d) x weight / 256), so it stays between d and s.
inline std::uint16_t eGML_Blend565(std::uint16_t d, std::uint16_t s, std::uint32_t a) {
    const int w = static_cast<int>(a + (a & 1));
    const int dr = (d >> 8) & 0xF8, dg = (d >> 3) & 0xFC, db = (d << 3) & 0xF8;
    const int sr = (s >> 8) & 0xF8, sg = (s >> 3) & 0xFC, sb = (s << 3) & 0xF8;
    // Right shifts of negative values round towards minus infinity (C++20).
    const int r = dr + (((sr - dr) * w) >> 8);
    const int g = dg + (((sg - dg) * w) >> 8);
    const int b = db + (((sb - db) * w) >> 8);
    return static_cast<std::uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
}
