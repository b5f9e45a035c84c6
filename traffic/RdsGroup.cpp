#include "traffic/RdsGroup.h"

#include <cstdio>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

bool ParseRdsGroupLine(std::string_view line, RdsGroup& group) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    if (line.size() != kRdsGroupLineDigits) {
        return false;
    }
    RdsGroup parsed;
    for (std::size_t i = 0; i < kRdsGroupLineDigits; ++i) {
        const int digit = HexDigit(line[i]);
        if (digit < 0) {
            return false;
        }
        std::uint16_t& block = parsed.blocks[i / 4];
        block = static_cast<std::uint16_t>((block << 4) | digit);
    }
    group = parsed;
    return true;
}

std::string FormatRdsGroupLine(const RdsGroup& group) {
    char text[kRdsGroupLineDigits + 2];
    std::snprintf(text, sizeof text, "%04X%04X%04X%04X\n", group.blocks[0], group.blocks[1],
                  group.blocks[2], group.blocks[3]);
    return std::string(text, kRdsGroupLineDigits + 1);
}
