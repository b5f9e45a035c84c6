#include "addressindex/NamedEntryOrdering.h"

#include "mapdata/index/CollatedCompare.h"

#include <algorithm>
#include <cmath>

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
    const int names = CollatedCompare(a.name.c_str(), b.name.c_str());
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

void SortCandidates(std::vector<NameEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), CandidateOrder());
}

void SortPoiCandidates(std::vector<NameEntry>& entries) {
    std::sort(entries.begin(), entries.end(), CandidateOrder());
}

void SortByDistance(std::vector<const NameEntry*>& entries) {
    std::stable_sort(entries.begin(), entries.end(), DistanceOrder());
}
