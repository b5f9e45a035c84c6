#include "mapdata/dataset/ObjectAttributes.h"

namespace {

std::uint32_t Field(std::uint32_t word, unsigned from, unsigned width, unsigned to) {
    return ((word >> from) & ((1u << width) - 1)) << to;
}

} // namespace

ObjectAttributes DecodeObjectAttributes(std::uint32_t word) {
    static constexpr std::uint32_t kKinds[4] = {2, 1, 3, 0};
    return Field(word, 30, 1, 4) | (kKinds[word & 3] << 9) | Field(word, 19, 1, 11) |
           Field(word, 15, 4, 12) | Field(word, 26, 4, 16) | Field(word, 21, 4, 20) |
           Field(word, 31, 1, 24) | Field(word, 20, 1, 25) | Field(word, 14, 1, 26);
}
