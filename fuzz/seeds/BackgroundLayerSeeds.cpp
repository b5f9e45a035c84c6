// Seeds of the background-layer drawing, from the iso writer: one cell with a triangle
// and a hole, a grid of four cells, a one-point record before its nested square, a brush
// index outside the palette and a chain of nested records; each also cut short.

#include "fuzz/seeds/SeedCorpus.h"
#include "tools/writers/mapdata/IsoLevelFileWriter.h"

#include <string>

namespace fuzzseeds {

void AddBackgroundLayerSeeds(Corpus& corpus) {
    const std::string target = "FuzzBackgroundLayer";
    iso_writer::File nested;
    nested.cells.push_back({1, {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}}, {}});
    nested.cells.front().nested.push_back({0, {{0.4f, 0.3f}, {0.6f, 0.3f}, {0.5f, 0.5f}}, {}});
    nested.palette = {0x00FF00, 0x0000FF};
    iso_writer::File grid;
    grid.x1 = 1.9f;
    grid.y1 = 1.9f;
    for (int cell = 0; cell < 4; ++cell) {
        const float x = static_cast<float>(cell % 2), y = static_cast<float>(cell / 2);
        grid.cells.push_back({static_cast<std::int16_t>(cell % 3),
                              {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}},
                              {}});
    }
    grid.palette = {0x112233, 0x445566};
    iso_writer::File single = nested;
    single.cells.front() = {0, {{0.5f, 0.5f}}, {nested.cells.front()}};
    iso_writer::File chain = nested;
    for (int depth = 0; depth < 40; ++depth)
        chain.cells.front() = {0, {{0.0f, 0.0f}, {0.1f, 0.0f}}, {chain.cells.front()}};
    const std::pair<const char*, const iso_writer::File*> files[] = {
        {"nested", &nested}, {"grid", &grid}, {"single", &single}, {"chain", &chain}};
    for (const auto& [name, file] : files) {
        const Bytes bytes = iso_writer::WriteFile(*file);
        corpus.Add(target, name, bytes);
        corpus.Add(target, std::string(name) + ".cut", Cut(bytes));
    }
}

} // namespace fuzzseeds
