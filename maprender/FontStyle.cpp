#include "maprender/FontStyle.h"

#include "maprender/detail/MplStreamIo.h"

#include <vector>

namespace {

std::vector<std::uint16_t> ToUtf16(const std::wstring& text) {
    std::vector<std::uint16_t> units;
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

// The text of the complete units, up to the first zero unit.
std::wstring FromUtf16(const std::uint8_t* bytes, std::size_t count) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        std::uint32_t unit = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < count) {
            const std::uint32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

} // namespace

void FontStyle::SetDefaults() {
    StyleRecord::SetDefaults();
    Name = L"Arial";
    Size = 1.0f;
}

bool FontStyle::Read(FileStream& stream, std::uint32_t version) {
    if (!ReadCommon(stream, version))
        return false;
    // The name is stored as its length in units followed by length + 1 bytes of its
    // UTF-16 text, which hold only the first half of the text (and a half unit).
    std::uint16_t length = 0;
    if (!mpl_io::ReadU16(stream, length))
        return false;
    Name.clear();
    if (length > 0) {
        std::vector<std::uint8_t> bytes(std::size_t{length} + 1);
        if (!mpl_io::ReadBytes(stream, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
            return false;
        Name = FromUtf16(bytes.data(), bytes.size());
    }
    if (!mpl_io::ReadFloat(stream, Size))
        return false;
    if (version == 1) {
        std::uint16_t bold = 0, italic = 0;
        if (!mpl_io::ReadU16(stream, bold) || !mpl_io::ReadU16(stream, italic))
            return false;
        Flags = static_cast<std::uint16_t>((bold & 1) | ((italic & 1) << 1));
        Colour2 = 0xFFFFFF;
        FontAux3 = 1;
        FontAux5 = 0;
    } else {
        std::uint16_t packed = 0;
        if (!mpl_io::ReadU16(stream, packed))
            return false;
        Flags = packed & 7;
        FontAux5 = static_cast<std::uint8_t>((packed >> 3) & 0x1F);
        FontAux3 = static_cast<std::uint8_t>((packed >> 8) & 7);
    }
    if (!mpl_io::ReadU16(stream, FontAux16) || !mpl_io::ReadU32(stream, Colour1))
        return false;
    return version == 1 || mpl_io::ReadU32(stream, Colour2);
}

bool FontStyle::Write(FileStream& stream, std::uint32_t version) const {
    if (!WriteCommon(stream, version))
        return false;
    std::vector<std::uint16_t> units = ToUtf16(Name);
    if (units.size() > 0xFFFF)
        units.resize(0xFFFF);
    const auto length = static_cast<std::uint16_t>(units.size());
    if (!mpl_io::WriteU16(stream, length))
        return false;
    if (length > 0) {
        units.push_back(0);
        std::vector<std::uint8_t> bytes;
        for (std::uint16_t unit : units) {
            bytes.push_back(static_cast<std::uint8_t>(unit));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        if (!mpl_io::WriteBytes(stream, bytes.data(), std::uint32_t{length} + 1))
            return false;
    }
    if (!mpl_io::WriteFloat(stream, Size))
        return false;
    if (version == 1) {
        if (!mpl_io::WriteU16(stream, Flags & Bold) ||
            !mpl_io::WriteU16(stream, (Flags & Italic) >> 1))
            return false;
    } else {
        const auto packed = static_cast<std::uint16_t>((Flags & 7) | ((FontAux5 & 0x1F) << 3) |
                                                       ((FontAux3 & 7) << 8));
        if (!mpl_io::WriteU16(stream, packed))
            return false;
    }
    if (!mpl_io::WriteU16(stream, FontAux16) || !mpl_io::WriteU32(stream, Colour1))
        return false;
    return version == 1 || mpl_io::WriteU32(stream, Colour2);
}
