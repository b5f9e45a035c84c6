#pragma once
// Writes style files byte by byte from a description, on its own and not through the
// reader's classes: the magic, the line, symbol and font lists, the optional blocks, the
// background and the area list, with the fields each version holds. Every field can be
// set, so tests can also write damaged files.

#include <cstdint>
#include <string>
#include <vector>

namespace mpl_writer {

struct Common {
    std::uint16_t code = 0xFFFF;
    std::int16_t tag = 0;
    std::uint16_t percent = 100;
    float maxScale = 0.0f;    // versions 3 and above
    float detailScale = 0.0f; // versions 5 and above
};

struct Line {
    Common common;
    std::int16_t width1 = 1;
    std::uint32_t colour1 = 0;
    std::int16_t width2 = 0;
    std::uint32_t colour2 = 0;
};

struct Symbol {
    Common common;
    // Packed bitmaps (header, colour table, rows); empty for none.
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> mask;
    // A block length written in place of the image's size (a damaged file), or -1.
    std::int64_t imageLengthOverride = -1;
};

struct Font {
    Common common;
    std::wstring name = L"Arial";
    float size = 1.0f;
    std::uint16_t flags = 0; // bit 0 bold, bit 1 italic, bit 2 kept
    std::uint16_t aux16 = 0;
    std::uint32_t colour1 = 0;
    std::uint32_t colour2 = 0xFFFFFF; // versions 2 and above
    std::uint8_t aux3 = 1;
    std::uint8_t aux5 = 0;
};

struct Area {
    Common common;
    std::uint32_t colour = 0;
    // Versions 4 and above: a count, with 8 more bytes when it is not 0.
    std::uint32_t extension = 0;
};

struct File {
    std::uint32_t version = 7;
    std::string magic; // empty: "MPL" and the version digit
    Line lineDefault;
    std::vector<Line> lines;
    Symbol symbolDefault;
    std::vector<Symbol> symbols;
    Font fontDefault;
    std::vector<Font> fonts;
    // Versions 7 and above: the flag byte is 1 when either block is given.
    std::vector<std::uint8_t> block1;
    std::vector<std::uint8_t> block2;
    std::uint32_t background = 0xFFFFFF;
    Area areaDefault;
    std::vector<Area> areas;
};

// The bytes of one list kind, as a list holds them (default record, count, records).
std::vector<std::uint8_t> WriteLines(const Line& def, const std::vector<Line>& lines,
                                     std::uint32_t version);
std::vector<std::uint8_t> WriteFonts(const Font& def, const std::vector<Font>& fonts,
                                     std::uint32_t version);
std::vector<std::uint8_t> WriteFile(const File& file);

} // namespace mpl_writer
