#pragma once
// A name search's results over the base map and its overlays: the caller's own results and
// the overlay matches, each taken in turn so that the one whose name sorts first (collated)
// comes next; of two equal names the overlay match comes first. When both streams are
// sorted by collated name the merged one is sorted too. An empty caller's stream counts as
// one that has ended.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/overmap/INameResultStream.h"
#include "mapdata/overmap/NameResultIterator.h"

class MergedNameResultIterator : public NameResultIterator {
public:
    MergedNameResultIterator(OvermapEngine* engine, const NameResultStreamPtr& base);

    // Positions the overlay part on its first match.
    bool Start() override;
    bool Next() override;
    bool IsValid() const override;

    // Whether the current result is the caller's (else the overlay match, Current).
    bool BaseFirst() const;
    const NameResultStreamPtr& Base() const { return base_; }

private:
    bool BaseValid() const;

    NameResultStreamPtr base_;
};

using MergedNameResultIteratorPtr = vexo::RefCntPtr<MergedNameResultIterator, vexo::MTModel>;
