#include "mapdata/index/CollatedCompare.h"

#include "mapdata/index/WeightTables.h"

namespace {

// Highest code point; keeps 32 x code within 32 bits.
constexpr std::uint32_t kLastCharacter = 0x10FFFF;

} // namespace

std::int32_t CollationWeight(wchar_t c) {
    std::uint32_t code = static_cast<std::uint32_t>(c);
    if (code < 256)
        return kWeightTables[kWeightAccentCaseBlind][code];
    if (code > kLastCharacter)
        code = kLastCharacter;
    return static_cast<std::int32_t>(32 * code);
}

int CollatedCompare(const wchar_t* a, const wchar_t* b) {
    if (a == nullptr || b == nullptr)
        return 0;
    std::size_t i = 0;
    for (; a[i] != 0 && b[i] != 0; ++i) {
        int d = CollationWeight(a[i]) - CollationWeight(b[i]);
        if (d != 0)
            return d;
    }
    if (a[i] != 0)
        return CollationWeight(a[i]);
    if (b[i] != 0)
        return -CollationWeight(b[i]);
    return 0;
}
