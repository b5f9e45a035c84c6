#pragma once
// The results of a street search over the base map and its overlay maps: the module's own
// source merged by name with the overlays' matching labels (MergedNameResultIterator).
// The overlay matches come as overlay street results.

#include "addressindex/IResultSource.h"
#include "mapdata/overmap/MergedNameResultIterator.h"

class OverlayResultSource : public IResultSource {
public:
    // merged reads base through StreamOf(base).
    OverlayResultSource(const MergedNameResultIteratorPtr& merged, const ResultSourcePtr& base);

    bool Next() override;
    void GetCurrent(SearchResultPtr& out) override;
    bool HasCurrent() override;
    // The module's source as the merged iterator reads it.
    static NameResultStreamPtr StreamOf(const ResultSourcePtr& source);

private:
    MergedNameResultIteratorPtr merged_;
    ResultSourcePtr base_;
};
