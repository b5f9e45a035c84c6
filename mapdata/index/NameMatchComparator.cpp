#include "mapdata/index/NameMatchComparator.h"

#include "mapdata/index/WeightTables.h"

namespace {

std::uint32_t BoundedLength(const std::uint8_t* text, std::uint32_t width) {
    std::uint32_t n = 0;
    while (n < width && text[n] != 0)
        ++n;
    return n;
}

// The character at i is an E after A, O or U, or an S after S (all folded): a
// spelling variant that the match skips.
bool IsVariantLetter(const std::uint8_t* text, std::uint32_t i) {
    if (i == 0)
        return false;
    std::uint8_t c = FoldByte(text[i]);
    std::uint8_t previous = FoldByte(text[i - 1]);
    if (c == 'E')
        return previous == 'A' || previous == 'O' || previous == 'U';
    return c == 'S' && previous == 'S';
}

bool MatchesAt(const std::uint8_t* key, std::uint32_t keyLength, const std::uint8_t* text,
               std::uint32_t textLength) {
    if (FoldByte(key[0]) != FoldByte(text[0]))
        return false;
    std::uint32_t i = 1;
    std::uint32_t j = 1;
    for (;;) {
        if (i == keyLength)
            return true;
        if (IsVariantLetter(key, i)) {
            ++i;
            continue;
        }
        if (j == textLength)
            return false;
        if (IsVariantLetter(text, j)) {
            ++j;
            continue;
        }
        if (FoldByte(key[i]) != FoldByte(text[j]))
            return false;
        ++i;
        ++j;
    }
}

} // namespace

int NameMatchComparator::Compare(const KeyField& key, const KeyField& record) const {
    if (key.data == nullptr || key.width == 0 || key.data[0] == 0)
        return 0;
    if (record.data == nullptr)
        return 1;
    std::uint32_t keyLength = BoundedLength(key.data, key.width);
    std::uint32_t textLength = BoundedLength(record.data, record.width);
    for (std::uint32_t start = 0; start < textLength; ++start)
        if (MatchesAt(key.data, keyLength, record.data + start, textLength - start))
            return 0;
    return 1;
}
