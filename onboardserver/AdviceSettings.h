#pragma once
// The advice settings the navigation library hands to the server for the advice builder: a
// leading word (0), the advice language code, the advice mode, a flag byte and a second one.

#include <cstdint>

struct AdviceSettings {
    std::int32_t reserved = 0;
    std::int32_t language = 0; // advice language code, 0..18
    std::int32_t mode = 0;     // advice mode, 0..5
    std::uint8_t flag = 0;
    std::uint8_t extraFlag = 0;
};
