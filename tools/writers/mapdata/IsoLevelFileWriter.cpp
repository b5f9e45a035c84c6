#include "tools/writers/mapdata/IsoLevelFileWriter.h"

#include <cstring>

namespace iso_writer {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutFloat(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutPolygon(std::vector<std::uint8_t>& out, const Polygon& p) {
    Put16(out, static_cast<std::uint16_t>(p.points.size()));
    Put16(out, static_cast<std::uint16_t>(p.palette));
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(p.nested.size()));
    for (const auto& [x, y] : p.points) {
        PutFloat(out, x);
        PutFloat(out, y);
    }
    for (const Polygon& n : p.nested)
        PutPolygon(out, n);
}

std::size_t HeaderBytes(const File& f) {
    const std::size_t words = 10 + f.cells.size() + f.palette.size();
    return (words * 4 + 7) / 8 * 8;
}

} // namespace

std::vector<std::uint32_t> CellOffsets(const File& f) {
    std::vector<std::uint32_t> offsets;
    std::size_t at = HeaderBytes(f);
    for (const Polygon& p : f.cells) {
        offsets.push_back(static_cast<std::uint32_t>(at));
        std::vector<std::uint8_t> bytes;
        PutPolygon(bytes, p);
        at += bytes.size();
    }
    return offsets;
}

std::vector<std::uint8_t> WriteFile(const File& f) {
    std::vector<std::uint8_t> out;
    Put32(out, f.magic);
    for (float v : {f.x0, f.y0, f.x1, f.y1, f.cellWidth, f.cellHeight})
        PutFloat(out, v);
    Put32(out, f.pointCount);
    Put32(out, f.cellCountOverride.value_or(static_cast<std::uint32_t>(f.cells.size())));
    for (std::uint32_t offset : CellOffsets(f))
        Put32(out, offset);
    Put32(out, f.paletteCountOverride.value_or(static_cast<std::uint32_t>(f.palette.size())));
    for (std::uint32_t colour : f.palette)
        Put32(out, colour);
    out.resize(HeaderBytes(f), 0);
    for (const Polygon& p : f.cells)
        PutPolygon(out, p);
    return out;
}

} // namespace iso_writer
