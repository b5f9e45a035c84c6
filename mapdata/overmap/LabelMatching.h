#pragma once
// Matching of overlay labels against a name search: names that start with the request
// (letter case folded), names that start with it in a spelling variant (accents dropped,
// "UE" for "Ü", "SS" for "S") and names that contain it, each into its own queue; the
// type filter of a search scope; and the narrow and wide strings the matching uses.

#include "mapdata/address/NameEntry.h"
#include "mapdata/address/SearchRequest.h"
#include "mapdata/address/SearchScope.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// One label of the overlays' label cache: a named part of an overlay object.
struct CachedLabel {
    NameEntry entry;           // name, object id (within its overlay), type, flags
    std::uint32_t overlay = 0; // the stored index of the overlay the object belongs to
    // Which opening of an overlay at that index: an overlay added later under the same
    // index is another map, whose objects the label does not name.
    std::uint64_t serial = 0;
};

using LabelQueue = std::deque<const CachedLabel*>;

namespace LabelMatching {

// The two fold tables, by the low 8 bits of a character.
wchar_t FoldCase(wchar_t c);
wchar_t FoldBaseLetter(wchar_t c);

// Whether name a starts with b, both folded through the case table.
bool StartsWith(const std::wstring& a, const std::wstring& b);
// Whether name a starts with b folded through the base-letter table, an E after U, O or A
// and an S after S passed over in either name.
bool StartsWithFuzzy(const std::wstring& a, const std::wstring& b);
// Whether b starts a fuzzily at a later character than the first, or (unless start
// matches are excluded) at the first.
bool MatchesInside(const std::wstring& a, const std::wstring& b, bool excludeStartMatches);

bool TypeAccepted(const SearchScope& scope, std::int16_t typeCode);

// Fills the three queues with the labels of the cache that match the request, each queue
// in the order of the cache.
void MatchLabels(const SearchRequest& request, const std::vector<CachedLabel>& cache,
                 LabelQueue& prefix, LabelQueue& fuzzy, LabelQueue& inner);

} // namespace LabelMatching

// The low 8 bits of each character.
std::string NarrowString(const std::wstring& text);
// The bytes converted from the device's code page, up to the first zero byte; any length
// is taken.
std::wstring WidenString(const std::string& bytes);
