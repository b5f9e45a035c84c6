#pragma once
// One token of a map object's name: a word or name component with the value byte of
// the name part it came from (plus 100 for the first part).

#include <cstdint>
#include <string>

struct NameToken {
    std::wstring text;
    std::uint16_t value;
};
