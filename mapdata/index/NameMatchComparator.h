#pragma once
// Substring match of a name key in a record name, both folded through the folding
// table, blind to the spellings AE, OE, UE and SS: answers 0 when the key occurs in the
// record (MUELLER in MÜLLER, STRASSE in STRAßE), 1 otherwise.

#include "mapdata/index/KeyComparator.h"

class NameMatchComparator final : public KeyComparator {
public:
    constexpr NameMatchComparator() = default;

    int Compare(const KeyField& key, const KeyField& record) const override;
};
