#pragma once
// The fixed comparator objects, by field type and collation column (0 to 6).
//   Folding set: numeric types have their one comparator in every column; string types
//   the folding comparator over weight table c in column c.
//   Collating set: string types the collating comparator over table c in columns 0 to 5,
//   and the one over table 5 again in column 6.
// Index files of fixed-length records take column 6.

#include "mapdata/index/KeyComparator.h"

#include <cstdint>

constexpr std::uint32_t kCollationColumnCount = 7;
constexpr std::uint32_t kIndexFileCollationColumn = 6;

enum class ComparatorSet { Folding, Collating };

// Null for a type code of 16 or more or a column of 7 or more.
const KeyComparator* GetComparator(ComparatorSet set, std::uint32_t type, std::uint32_t column);

// The one name-match comparator (used for every field type).
const KeyComparator* GetNameMatchComparator();
