#pragma once
// The orders in which the street searches sort their candidates, so that equally named
// candidates lie next to each other and near ones come first.
//
// Candidate order: entries with a known distance come first, nearest first (equal
// distances are equivalent); then the entries without a distance, those whose secondary
// flag (the third flag byte) is 0 first, then by collated name, then by ascending id.
// Distance order: known distances first, nearest first; entries without a distance after
// them, all equivalent. Both are strict weak orders, so any standard sort may use them.
// A distance is unknown when it is exactly -1.0 (or not a number).

#include "mapdata/address/NameEntry.h"

#include <vector>

bool IsKnownDistance(float distance);

struct CandidateOrder {
    bool operator()(const NameEntry& a, const NameEntry& b) const;
};

struct DistanceOrder {
    bool operator()(const NameEntry* a, const NameEntry* b) const;
};

// The candidates of map objects: stable, so that equal candidates keep their input order.
void SortCandidates(std::vector<NameEntry>& entries);
// The candidates of global points of interest: the unstable standard sort.
void SortPoiCandidates(std::vector<NameEntry>& entries);
// A nearest-first list of classified candidates: stable.
void SortByDistance(std::vector<const NameEntry*>& entries);
