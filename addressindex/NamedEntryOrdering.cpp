#include "addressindex/NamedEntryOrdering.h"

#include "mapdata/index/CollatedCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

bool IsKnownDistance(float distance) {
    return static_cast<double>(distance) != -1.0 && !std::isnan(distance);
}

bool CandidateOrder::operator()(const NameEntry& a, const NameEntry& b) const {
    const bool knownA = IsKnownDistance(a.distance);
    const bool knownB = IsKnownDistance(b.distance);
    if (knownA != knownB) {
        return knownA;
    }
    if (knownA) {
        return a.distance < b.distance;
    }
    if ((a.slash == 0) != (b.slash == 0)) {
        return a.slash == 0;
    }
    // Equal characters weigh alike: the comparison starts where the names differ (or at
    // a NUL, where the collated comparison ends).
    std::size_t start = 0;
    const std::size_t common = std::min(a.name.size(), b.name.size());
    while (start < common && a.name[start] == b.name[start] && a.name[start] != 0) {
        ++start;
    }
    const int names = CollatedCompare(a.name.c_str() + start, b.name.c_str() + start);
    if (names != 0) {
        return names < 0;
    }
    return a.objectId < b.objectId;
}

bool DistanceOrder::operator()(const NameEntry* a, const NameEntry* b) const {
    const bool knownA = IsKnownDistance(a->distance);
    const bool knownB = IsKnownDistance(b->distance);
    if (knownA != knownB) {
        return knownA;
    }
    return knownA && a->distance < b->distance;
}

namespace {

// A name's collation weights as big-endian 32-bit words, up to its first NUL. The weights
// of all characters are positive (32 and more), so comparing two keys bytewise orders
// names as CollatedCompare does, a name that begins another coming first.
std::string CollationKey(const std::wstring& name) {
    std::string key;
    key.reserve(4 * name.size());
    for (wchar_t c : name) {
        if (c == 0) {
            break;
        }
        const auto w = static_cast<std::uint32_t>(CollationWeight(c));
        key.push_back(static_cast<char>(w >> 24));
        key.push_back(static_cast<char>(w >> 16));
        key.push_back(static_cast<char>(w >> 8));
        key.push_back(static_cast<char>(w));
    }
    return key;
}

} // namespace

void SortCandidates(std::vector<NameEntry>& entries) {
    // Street files written in candidate order need only this pass.
    if (std::is_sorted(entries.begin(), entries.end(), CandidateOrder())) {
        return;
    }
    // CandidateOrder with the names' collation keys made once per entry rather than in
    // every comparison; equal candidates keep their input order.
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const NameEntry& e : entries) {
        keys.push_back(CollationKey(e.name));
    }
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t i, std::uint32_t j) {
        const NameEntry& a = entries[i];
        const NameEntry& b = entries[j];
        const bool knownA = IsKnownDistance(a.distance);
        const bool knownB = IsKnownDistance(b.distance);
        if (knownA != knownB) {
            return knownA;
        }
        if (knownA) {
            return a.distance < b.distance || (!(b.distance < a.distance) && i < j);
        }
        if ((a.slash == 0) != (b.slash == 0)) {
            return a.slash == 0;
        }
        const int names = keys[i].compare(keys[j]);
        if (names != 0) {
            return names < 0;
        }
        return a.objectId < b.objectId || (a.objectId == b.objectId && i < j);
    });
    std::vector<NameEntry> sorted;
    sorted.reserve(entries.size());
    for (std::uint32_t i : order) {
        sorted.push_back(std::move(entries[i]));
    }
    entries.swap(sorted);
}

void SortPoiCandidates(std::vector<NameEntry>& entries) {
    std::sort(entries.begin(), entries.end(), CandidateOrder());
}

void SortByDistance(std::vector<const NameEntry*>& entries) {
    std::stable_sort(entries.begin(), entries.end(), DistanceOrder());
}
