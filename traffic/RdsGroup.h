#pragma once
// One RDS group as the receivers hand it over: the four 16-bit blocks A (the programme
// identification), B, C and D. Receivers and replay files carry each group as a text
// line of 16 upper-case hexadecimal digits, the blocks in that order, and a line feed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct RdsGroup {
    std::uint16_t blocks[4] = {0, 0, 0, 0};

    bool operator==(const RdsGroup& other) const = default;
};

// Length of a group line without its line end.
constexpr std::size_t kRdsGroupLineDigits = 16;

// Reads a group from a line of exactly 16 hexadecimal digits (either case); a trailing
// "\r" or "\n" is allowed. False for anything else, leaving the group untouched.
bool ParseRdsGroupLine(std::string_view line, RdsGroup& group);

// The line of a group, "%04X%04X%04X%04X\n".
std::string FormatRdsGroupLine(const RdsGroup& group);
