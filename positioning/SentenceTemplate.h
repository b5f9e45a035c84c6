#pragma once
// One sentence of a format: its name, how many fields follow the name, its place in the
// input sequence and the named fields at their 0-based indexes.

#include "positioning/SentenceField.h"

#include <cstdint>
#include <map>
#include <string>

struct SentenceTemplate {
    static constexpr std::int32_t kOutputKind = 1; // never parsed
    static constexpr std::int32_t kInputKind = 2;

    std::wstring name;
    std::int32_t kind = kInputKind;
    std::int32_t fieldCount = 0;
    std::int32_t inputIndex = 0;                      // 1-based
    std::map<std::int32_t, SentenceField*> positions; // fields of the owning format
};
