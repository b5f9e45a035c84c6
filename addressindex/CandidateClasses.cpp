#include "addressindex/CandidateClasses.h"

#include "addressindex/CandidateMatch.h"
#include "addressindex/NamedEntryOrdering.h"
#include "mapdata/index/CollatedCompare.h"

#include <algorithm>
#include <utility>

void CandidateClasses::Clear() {
    a_.clear();
    b_.clear();
    c_.clear();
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

void CandidateClasses::Classify(SearchRequest& request, const std::vector<NameEntry>& entries) {
    Clear();
    Fill(request, entries, a_, b_, c_);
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
    if (!a_.empty())
        return a_.front();
    if (!b_.empty())
        return b_.front();
    if (!c_.empty())
        return c_.front();
    return nullptr;
}

bool CandidateClasses::Pop(std::wstring& name, std::uint32_t& id, std::uint8_t* nameIndex) {
    std::deque<const NameEntry*>* from = !a_.empty() ? &a_ : !b_.empty() ? &b_ : &c_;
    if (from->empty())
        return false;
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
