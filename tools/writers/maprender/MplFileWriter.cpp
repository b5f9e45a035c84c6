#include "tools/writers/maprender/MplFileWriter.h"

#include <cstring>

namespace mpl_writer {
namespace {

class Bytes {
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Raw(const std::vector<std::uint8_t>& bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::uint8_t> out;
};

void WriteCommon(Bytes& b, const Common& c, std::uint32_t version) {
    b.U16(c.code);
    b.U16(static_cast<std::uint16_t>(c.tag));
    b.U16(c.percent);
    if (version >= 3)
        b.F32(c.maxScale);
    if (version >= 5)
        b.F32(c.detailScale);
}

void WriteLine(Bytes& b, const Line& l, std::uint32_t version) {
    WriteCommon(b, l.common, version);
    b.U16(static_cast<std::uint16_t>(l.width1));
    b.U32(l.colour1);
    b.U16(static_cast<std::uint16_t>(l.width2));
    b.U32(l.colour2);
}

void WriteSymbol(Bytes& b, const Symbol& s, std::uint32_t version) {
    WriteCommon(b, s.common, version);
    const std::uint32_t length = s.imageLengthOverride >= 0
                                     ? static_cast<std::uint32_t>(s.imageLengthOverride)
                                     : static_cast<std::uint32_t>(s.image.size());
    b.U32(length);
    b.Raw(s.image);
    if (length != 0) {
        b.U32(static_cast<std::uint32_t>(s.mask.size()));
        b.Raw(s.mask);
    }
}

void WriteFont(Bytes& b, const Font& f, std::uint32_t version) {
    WriteCommon(b, f.common, version);
    // The length in UTF-16 units, then length + 1 bytes of the text.
    std::vector<std::uint8_t> text;
    for (wchar_t c : f.name) {
        text.push_back(static_cast<std::uint8_t>(c));
        text.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c) >> 8));
    }
    text.push_back(0);
    text.push_back(0);
    b.U16(static_cast<std::uint16_t>(f.name.size()));
    if (!f.name.empty())
        b.Raw(std::vector<std::uint8_t>(text.begin(), text.begin() + f.name.size() + 1));
    b.F32(f.size);
    if (version == 1) {
        b.U16(f.flags & 1);
        b.U16((f.flags >> 1) & 1);
    } else {
        b.U16(static_cast<std::uint16_t>((f.flags & 7) | ((f.aux5 & 0x1F) << 3) |
                                         ((f.aux3 & 7) << 8)));
    }
    b.U16(f.aux16);
    b.U32(f.colour1);
    if (version >= 2)
        b.U32(f.colour2);
}

void WriteArea(Bytes& b, const Area& a, std::uint32_t version) {
    WriteCommon(b, a.common, version);
    b.U32(a.colour);
    if (version >= 4) {
        b.U32(a.extension);
        if (a.extension != 0)
            b.Raw(std::vector<std::uint8_t>(8, 0xEE));
    }
}

template <class Record, class Fn>
void WriteList(Bytes& b, const Record& def, const std::vector<Record>& records,
               std::uint32_t version, Fn write) {
    write(b, def, version);
    b.U16(static_cast<std::uint16_t>(records.size()));
    for (const Record& r : records)
        write(b, r, version);
}

} // namespace

std::vector<std::uint8_t> WriteLines(const Line& def, const std::vector<Line>& lines,
                                     std::uint32_t version) {
    Bytes b;
    WriteList(b, def, lines, version, WriteLine);
    return b.out;
}

std::vector<std::uint8_t> WriteFonts(const Font& def, const std::vector<Font>& fonts,
                                     std::uint32_t version) {
    Bytes b;
    WriteList(b, def, fonts, version, WriteFont);
    return b.out;
}

std::vector<std::uint8_t> WriteFile(const File& file) {
    Bytes b;
    const std::string magic = file.magic.empty()
                                  ? std::string("MPL") + static_cast<char>('0' + file.version)
                                  : file.magic;
    for (char c : magic)
        b.U8(static_cast<std::uint8_t>(c));
    const std::uint32_t v = file.version;
    WriteList(b, file.lineDefault, file.lines, v, WriteLine);
    WriteList(b, file.symbolDefault, file.symbols, v, WriteSymbol);
    WriteList(b, file.fontDefault, file.fonts, v, WriteFont);
    if (v >= 7) {
        const bool blocks = !file.block1.empty() || !file.block2.empty();
        b.U8(blocks ? 1 : 0);
        if (blocks) {
            b.U32(static_cast<std::uint32_t>(file.block1.size()));
            b.Raw(file.block1);
            b.U32(static_cast<std::uint32_t>(file.block2.size()));
            b.Raw(file.block2);
        }
    }
    b.U32(file.background);
    WriteList(b, file.areaDefault, file.areas, v, WriteArea);
    return b.out;
}

} // namespace mpl_writer
