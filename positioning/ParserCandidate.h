#pragma once
// One sentence format competing to describe a receiver: how many complete sets it has
// recognised and whether the configuration prefers it.

#include "positioning/SentenceFormat.h"

#include <cstdint>

struct ParserCandidate {
    SentenceFormatPtr format;
    std::int32_t hits = 0;
    std::uint8_t preferable = 0;
};
