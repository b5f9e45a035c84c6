#pragma once
// Writes iso level files: the header words (magic, rectangle, cell size, point count,
// cell offsets, palette), then each cell's polygon records in 8-byte units: a unit of
// vertex count, palette index, a spare word and nested record count, one unit per vertex
// (x, y floats), then the nested records. Every header field can be set, so tests can
// also write damaged files.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace iso_writer {

struct Polygon {
    std::int16_t palette = 0;
    std::vector<std::pair<float, float>> points;
    std::vector<Polygon> nested;
};

struct File {
    std::uint32_t magic = 0x22112000;
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    float cellWidth = 1, cellHeight = 1;
    std::uint32_t pointCount = 64;
    std::vector<Polygon> cells; // one polygon record per cell
    std::vector<std::uint32_t> palette;
    std::optional<std::uint32_t> cellCountOverride;
    std::optional<std::uint32_t> paletteCountOverride;
};

std::vector<std::uint8_t> WriteFile(const File& file);
// The byte offsets WriteFile gives the cells.
std::vector<std::uint32_t> CellOffsets(const File& file);

} // namespace iso_writer
