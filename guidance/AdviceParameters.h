#pragma once
// How advices are made: the kind of advices wanted, the advice language code (0..18), the
// advice mode (0..5) and a 16-bit value.

#include <cstdint>

struct AdviceParameters {
    static constexpr std::int32_t kLastLanguage = 18;
    static constexpr std::int32_t kLastMode = 5;

    std::int32_t kind = 0;
    std::int32_t language = 0;
    std::int32_t mode = 0;
    std::uint16_t value = 0;
};
