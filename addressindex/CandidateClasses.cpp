#include "addressindex/CandidateClasses.h"

#include "addressindex/CandidateMatch.h"
#include "addressindex/NamedEntryOrdering.h"
#include "mapdata/index/CollatedCompare.h"

#include <algorithm>
#include <functional>
#include <utility>

void CandidateClasses::Clear() {
    a_.clear();
    b_.clear();
    c_.clear();
    entries_ = nullptr;
    typed_.reset();
    folded_.reset();
    passes_.clear();
    pass_ = 0;
    at_ = 0;
    index_ = nullptr;
    heap_.clear();
    heapReady_ = false;
}

void CandidateClasses::Fill(SearchRequest& request, const std::vector<NameEntry>& entries,
                            std::deque<const NameEntry*>& a, std::deque<const NameEntry*>& b,
                            std::deque<const NameEntry*>& c) {
    for (const NameEntry& e : entries) {
        if (MatchesPrefix(request, e))
            a.push_back(&e);
    }
    const std::uint32_t mode = request.scope.matchMode;
    if (mode == SearchScope::kPrefixMatches || request.name.empty())
        return;
    std::wstring folded;
    const bool didFold = FoldedAlternative(request.name, folded);
    if (didFold) {
        std::wstring typed = std::move(request.name);
        request.name = folded;
        for (const NameEntry& e : entries) {
            if (MatchesPrefix(request, e))
                a.push_back(&e);
        }
        request.name = std::move(typed);
    } else {
        for (const NameEntry& e : entries) {
            if (MatchesVariant(request, e))
                b.push_back(&e);
        }
    }
    if (mode == SearchScope::kInnerMatches) {
        for (const NameEntry& e : entries) {
            if (MatchesInner(request, !didFold, e))
                c.push_back(&e);
        }
    }
}

void CandidateClasses::Classify(SearchRequest& request, const std::vector<NameEntry>& entries,
                                const PrefixIndex* index) {
    // The same tests as Fill, in the same order, run as the candidates are taken out.
    Clear();
    entries_ = &entries;
    index_ = index != nullptr && index->Covers(entries) ? index : nullptr;
    typed_.emplace(request);
    passes_.push_back({Test::Prefix, 0, false, false});
    const std::uint32_t mode = request.scope.matchMode;
    if (mode == SearchScope::kPrefixMatches || request.name.empty())
        return;
    std::wstring folded;
    const bool didFold = FoldedAlternative(request.name, folded);
    if (didFold) {
        folded_.emplace(request);
        folded_->name = std::move(folded);
        passes_.push_back({Test::Prefix, 0, true, false});
    } else {
        passes_.push_back({Test::Variant, 1, false, false});
    }
    if (mode == SearchScope::kInnerMatches)
        passes_.push_back({Test::Inner, 2, false, !didFold});
}

bool CandidateClasses::FetchIndexed(const Pass& pass, const SearchRequest& request) const {
    if (!heapReady_) {
        bool rising = false;
        const auto [first, last] = pass.test == Test::Prefix
                                       ? index_->Find(*entries_, request.name, rising)
                                       : index_->FindVariants(*entries_, request.name, rising);
        // Positions already in ascending order are taken as they stand, else smallest
        // first through a heap.
        rising_ = rising;
        next_ = first;
        last_ = last;
        if (!rising) {
            heap_.assign(first, last);
            std::make_heap(heap_.begin(), heap_.end(), std::greater<std::uint32_t>());
        }
        heapReady_ = true;
    }
    std::deque<const NameEntry*>& into = pass.target == 0 ? a_ : pass.target == 1 ? b_ : c_;
    for (;;) {
        std::uint32_t position = 0;
        if (rising_) {
            if (next_ == last_)
                return false;
            position = *next_++;
        } else {
            if (heap_.empty())
                return false;
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<std::uint32_t>());
            position = heap_.back();
            heap_.pop_back();
        }
        const NameEntry& e = (*entries_)[position];
        const bool match =
            pass.test == Test::Prefix ? MatchesPrefix(request, e) : MatchesVariant(request, e);
        if (match) {
            into.push_back(&e);
            return true;
        }
    }
}

bool CandidateClasses::FetchOne() const {
    while (entries_ != nullptr && pass_ < passes_.size()) {
        const Pass& p = passes_[pass_];
        const SearchRequest& request = p.folded ? *folded_ : *typed_;
        std::deque<const NameEntry*>& into = p.target == 0 ? a_ : p.target == 1 ? b_ : c_;
        // An empty text matches every entry (and no variant): taken in order without the
        // index.
        if (index_ != nullptr && p.test != Test::Inner && !request.name.empty()) {
            if (FetchIndexed(p, request))
                return true;
            ++pass_;
            heapReady_ = false;
            continue;
        }
        while (at_ < entries_->size()) {
            const NameEntry& e = (*entries_)[at_++];
            const bool match = p.test == Test::Prefix ? MatchesPrefix(request, e)
                               : p.test == Test::Variant
                                   ? MatchesVariant(request, e)
                                   : MatchesInner(request, p.excludeStarts, e);
            if (match) {
                into.push_back(&e);
                return true;
            }
        }
        ++pass_;
        at_ = 0;
    }
    return false;
}

void CandidateClasses::FetchAll() const {
    while (FetchOne()) {
    }
}

bool CandidateClasses::Pending(int target) const {
    for (std::size_t i = pass_; i < passes_.size(); ++i) {
        if (passes_[i].target == target)
            return true;
    }
    return false;
}

const std::deque<const NameEntry*>& CandidateClasses::A() const {
    FetchAll();
    return a_;
}

const std::deque<const NameEntry*>& CandidateClasses::B() const {
    FetchAll();
    return b_;
}

const std::deque<const NameEntry*>& CandidateClasses::C() const {
    FetchAll();
    return c_;
}

void CandidateClasses::ClassifyNearestFirst(SearchRequest& request,
                                            const std::vector<NameEntry>& entries) {
    Clear();
    Fill(request, entries, a_, a_, a_);
    std::vector<const NameEntry*> list(a_.begin(), a_.end());
    SortByDistance(list);
    a_.assign(list.begin(), list.end());
}

const NameEntry* CandidateClasses::Peek() const {
    // A class is taken from only once every class before it has been searched to its end.
    while (a_.empty() && Pending(0) && FetchOne()) {
    }
    if (!a_.empty())
        return a_.front();
    while (b_.empty() && Pending(1) && FetchOne()) {
    }
    if (!b_.empty())
        return b_.front();
    while (c_.empty() && Pending(2) && FetchOne()) {
    }
    if (!c_.empty())
        return c_.front();
    return nullptr;
}

bool CandidateClasses::Pop(std::wstring& name, std::uint32_t& id, std::uint8_t* nameIndex) {
    if (Peek() == nullptr)
        return false;
    std::deque<const NameEntry*>* from = !a_.empty() ? &a_ : !b_.empty() ? &b_ : &c_;
    const NameEntry* e = from->front();
    from->pop_front();
    name = e->name;
    id = e->objectId;
    if (nameIndex != nullptr)
        *nameIndex = static_cast<std::uint8_t>(e->partIndex);
    return true;
}

bool CandidateClasses::NextHasSameName(const std::wstring& name) const {
    const NameEntry* e = Peek();
    return e != nullptr && CollatedCompare(e->name.c_str(), name.c_str()) == 0;
}
