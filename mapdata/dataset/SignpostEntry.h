#pragma once
// One signpost record of a map object ("SignpostInfo.fsx"). Texts A and B hold at most
// 10 characters and end with a zero character only when they are shorter.

#include <cstdint>
#include <string>

struct SignpostEntry {
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    wchar_t textA[10] = {};
    wchar_t textB[10] = {};
    std::wstring textC;
};
