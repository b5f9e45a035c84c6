#include "tests/support/framework/SfsSampleData.h"

namespace {
std::uint32_t Next(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
} // namespace

std::vector<std::uint8_t> SfsSampleData::Text(std::size_t size, std::uint32_t seed) {
    static const char* const words[] = {"Hauptstrasse",
                                        "Am Markt",
                                        "Bahnhofstrasse",
                                        "Kirchweg",
                                        "Lindenallee",
                                        "Ringstrasse",
                                        "=",
                                        "\r\n",
                                        "[Section]",
                                        "Level_0",
                                        "Resolution_1",
                                        "MapInfo",
                                        " ",
                                        "12345"};
    std::uint32_t state = seed * 2654435761u + 1;
    std::vector<std::uint8_t> out;
    out.reserve(size);
    while (out.size() < size) {
        const char* w = words[Next(state) % (sizeof(words) / sizeof(words[0]))];
        for (; *w != '\0' && out.size() < size; ++w) {
            out.push_back(static_cast<std::uint8_t>(*w));
        }
        if (Next(state) % 4 == 0 && out.size() < size) {
            out.push_back(static_cast<std::uint8_t>('0' + Next(state) % 10));
        }
    }
    return out;
}

std::vector<std::uint8_t> SfsSampleData::Random(std::size_t size, std::uint32_t seed) {
    std::uint32_t state = seed * 2654435761u + 7;
    std::vector<std::uint8_t> out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(Next(state) >> 7);
    }
    return out;
}

std::vector<std::uint8_t> SfsSampleData::Runs(std::size_t size, std::uint32_t seed) {
    std::uint32_t state = seed * 2654435761u + 3;
    std::vector<std::uint8_t> out;
    out.reserve(size);
    while (out.size() < size) {
        const std::uint8_t value = static_cast<std::uint8_t>(Next(state));
        const std::size_t run = 1 + Next(state) % 300;
        for (std::size_t k = 0; k < run && out.size() < size; ++k) {
            out.push_back(value);
        }
    }
    return out;
}
