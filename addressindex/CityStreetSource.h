#pragma once
// The streets of a city from the module's street set (the city's streets of
// "ExStreet.stre", or the named objects gathered for its area), handed out pass by pass
// without classifying them first: pass 0 the names that begin with the typed text, pass 1
// those that fit with spelling variants, pass 2 those that hold the text further inside;
// the scope's name-match mode says how many passes run. A typed word with AE, OE or UE is
// also looked for in its folded form at the end of pass 0, and the variant pass is then
// left out (the folded form already stands for the spelling variants). When the city is not in
// "ExStreet.stre", equally named candidates that follow each other become one street
// with its segments collected, and candidates already collected are passed over.

#include "addressindex/StreetSource.h"
#include "mapdata/address/SearchRequest.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CityStreetSource : public StreetSource {
public:
    CityStreetSource(StreetIndexModule* module, const SearchRequest& request, std::uint32_t cityId,
                     bool holdsCity);

    bool Next() override;

private:
    bool Passes(const NameEntry& entry) const;
    // From index on, the first entry of the current pass not already given out; the
    // entry count when there is none.
    std::size_t Find(std::size_t index) const;
    // The positions, ascending, that the current pass can match (a superset, each still
    // tested), from the street set's prefix index; false when the pass must read every
    // entry (the inner matches, an empty text, a set without its index).
    bool IndexedPositions() const;
    std::uint32_t LastPass() const;

    SearchRequest request_;
    std::shared_ptr<const StreetSet> streets_;
    std::size_t position_ = 0;
    std::uint32_t pass_ = 0;
    bool foldedPending_ = false;
    bool folded_ = false; // the folded form was searched: no variant pass then
    std::wstring alternative_;
    // The positions of IndexedPositions, for the pass and text they were found for.
    mutable std::vector<std::uint32_t> positions_;
    mutable std::uint32_t positionsPass_ = 0xFFFFFFFFu;
    mutable std::wstring positionsName_;
};
