#pragma once
// Collated comparison of wide names, as search results are sorted by name.

#include <cstdint>

// Weight of a character under the accent case-blind table; characters above 255, which
// the table does not hold, weigh 32 x code, after every Latin-1 character.
std::int32_t CollationWeight(wchar_t c);

// Weight difference of the first differing characters (not only its sign); a name that
// continues after the other ends answers the weight of its next character (positive),
// or minus it. Either name null: 0. Separators are compared like any character.
int CollatedCompare(const wchar_t* a, const wchar_t* b);
