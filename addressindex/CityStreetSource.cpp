#include "addressindex/CityStreetSource.h"

#include "addressindex/CandidateMatch.h"
#include "addressindex/RectStreetSource.h"
#include "addressindex/StreetIndexModule.h"
#include "mapdata/index/CollatedCompare.h"

#include <algorithm>
#include <utility>

CityStreetSource::CityStreetSource(StreetIndexModule* module, const SearchRequest& request,
                                   std::uint32_t cityId, bool holdsCity)
    : StreetSource(module, cityId, holdsCity ? 1 : 0), request_(request) {
    if (module == nullptr) {
        return;
    }
    streets_ = RectStreetSource::RefreshCandidates(*module, request_);
    if (request_.scope.matchMode != SearchScope::kPrefixMatches && !request_.name.empty()) {
        foldedPending_ = FoldedAlternative(request_.name, alternative_);
        if (!foldedPending_) {
            alternative_.clear();
        }
    }
    Next();
}

std::uint32_t CityStreetSource::LastPass() const {
    const std::uint32_t mode = request_.scope.matchMode;
    return mode > SearchScope::kInnerMatches ? SearchScope::kInnerMatches : mode;
}

bool CityStreetSource::Passes(const NameEntry& entry) const {
    switch (pass_) {
    case 0:
        return MatchesPrefix(request_, entry);
    case 1:
        return MatchesVariant(request_, entry);
    default:
        return MatchesInner(request_, true, entry);
    }
}

bool CityStreetSource::IndexedPositions() const {
    const PrefixIndex& index = streets_->prefixes;
    if (pass_ > 1 || request_.name.empty() || !streets_->sorted ||
        !index.Covers(streets_->streets)) {
        return false;
    }
    if (positionsPass_ != pass_ || positionsName_ != request_.name) {
        bool rising = false;
        const auto [first, last] =
            pass_ == 0 ? index.Find(streets_->streets, request_.name, rising)
                       : index.FindVariants(streets_->streets, request_.name, rising);
        positions_.assign(first, last);
        if (!rising) {
            std::sort(positions_.begin(), positions_.end());
        }
        positionsPass_ = pass_;
        positionsName_ = request_.name;
    }
    return true;
}

std::size_t CityStreetSource::Find(std::size_t index) const {
    const std::vector<NameEntry>& entries = streets_->streets;
    auto found = [&](std::size_t at) {
        const NameEntry& e = entries[at];
        // A segment of a street already given out is passed over.
        return (mode_ != 0 || seen_.count(e.objectId) == 0) && Passes(e);
    };
    if (IndexedPositions()) {
        for (auto at = std::lower_bound(positions_.begin(), positions_.end(), index);
             at != positions_.end(); ++at) {
            if (*at < entries.size() && found(*at)) {
                return *at;
            }
        }
        return entries.size();
    }
    for (; index < entries.size(); ++index) {
        if (found(index)) {
            return index;
        }
    }
    return entries.size();
}

bool CityStreetSource::Next() {
    if (streets_ == nullptr) {
        ClearCurrent();
        return false;
    }
    const std::vector<NameEntry>& entries = streets_->streets;
    for (;;) {
        std::size_t found = Find(position_);
        if (found == entries.size()) {
            if (pass_ == 0 && foldedPending_) {
                // The folded form of the typed word: pass 0 once more from the start.
                foldedPending_ = false;
                folded_ = true;
                std::swap(request_.name, alternative_);
                position_ = 0;
                continue;
            }
            if (pass_ >= LastPass()) {
                position_ = entries.size();
                ClearCurrent();
                return false;
            }
            ++pass_;
            if (pass_ == SearchScope::kVariantMatches && folded_) {
                position_ = entries.size(); // the pass is empty: on to the next, if any
                continue;
            }
            position_ = 0;
            if (pass_ == SearchScope::kInnerMatches && !alternative_.empty()) {
                request_.name = std::move(alternative_);
                alternative_.clear();
            }
            continue;
        }
        const NameEntry& e = entries[found];
        position_ = found + 1;
        const std::uint8_t nameIndex = static_cast<std::uint8_t>(e.partIndex);
        const std::size_t following = mode_ == 0 ? Find(position_) : entries.size();
        if (following != entries.size() &&
            CollatedCompare(entries[following].name.c_str(), e.name.c_str()) == 0) {
            BuildCollected(e.name, e.objectId, nameIndex, module_->GetResultMode());
        } else {
            BuildByKey(e.name, e.objectId, nameIndex);
        }
        return true;
    }
}
