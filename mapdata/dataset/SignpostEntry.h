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

// The record layouts of "SignpostInfo.fsx", after the object id the records are keyed by.
// Without the map's "SignpostNumSegm" setting (or with 0): id, then texts A and B of 10
// narrow characters each, then text C up to its zero. With it: id, flags, then the texts.
namespace SignpostLayout {
constexpr std::uint32_t kOffsetId = 4;
constexpr std::uint32_t kOffsetFlags = 8;
constexpr std::uint32_t kOffsetTexts = 8;
constexpr std::uint32_t kOffsetTextsWithFlags = 12;
constexpr std::uint32_t kFixedTextLength = 10;
} // namespace SignpostLayout
