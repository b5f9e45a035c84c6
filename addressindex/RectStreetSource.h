#pragma once
// The streets of a search area whose candidates are the named map objects of the area:
// gathered once per rectangle (and around-point flag), sorted, classified by how their
// names fit the typed text, and handed out class by class. Equally named neighbours come
// out as one street; a candidate that is a segment of a street already given out is
// passed over. With the scope's nearest-first switch the candidates come nearest first.

#include "addressindex/CandidateClasses.h"
#include "addressindex/StreetSource.h"
#include "mapdata/address/SearchRequest.h"

#include <memory>

class RectStreetSource : public StreetSource {
public:
    // Gathers the candidates into the module's street set when it holds another area,
    // then stands on the first result.
    RectStreetSource(StreetIndexModule* module, const SearchRequest& request);

    bool Next() override;

    // Gathers the named objects of the request's area into the module's street set unless
    // it holds them already, and sorts them; the set the candidates are in.
    static std::shared_ptr<const StreetSet> RefreshCandidates(StreetIndexModule& module,
                                                              const SearchRequest& request);

private:
    std::shared_ptr<const StreetSet> streets_;
    CandidateClasses classes_;
};
