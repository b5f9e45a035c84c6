#pragma once
// The match classes of a name search: references to gathered candidates, A those whose
// name begins with the typed text, B those that fit only with spelling variants, C those
// that hold the text further inside. Candidates are taken out A first, then B, then C,
// each in the order they were put in. The referenced entries must outlive the classes.
// Classify only notes the tests to run: the entries are tested as candidates are taken
// out, so a search that shows the first screen of results tests only as many entries as
// it needs.

#include "addressindex/PrefixIndex.h"
#include "mapdata/address/NameEntry.h"
#include "mapdata/address/SearchRequest.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class CandidateClasses {
public:
    // Empties the classes and fills them from the entries in their order: prefix matches
    // into A; with a name-match mode other than 0, when the text has a folded form, the
    // prefix matches of that form into A too (B then stays empty), else the variant
    // matches into B; with mode 2 the inner matches into C. The request's text is as it
    // was afterwards.
    // With an index over the entries, the prefix matches are found through it.
    void Classify(SearchRequest& request, const std::vector<NameEntry>& entries,
                  const PrefixIndex* index = nullptr);
    // The same matches in one list (A), then ordered nearest first; entries without a
    // distance come after those with one.
    void ClassifyNearestFirst(SearchRequest& request, const std::vector<NameEntry>& entries);

    // Takes the next candidate; false when every class is empty.
    bool Pop(std::wstring& name, std::uint32_t& id, std::uint8_t* nameIndex = nullptr);
    // Whether the candidate Pop would take next has this name, compared collated.
    bool NextHasSameName(const std::wstring& name) const;
    bool Empty() const { return Peek() == nullptr; }
    void Clear();

    // The candidates not yet taken out, of every class (the tests all run first).
    const std::deque<const NameEntry*>& A() const;
    const std::deque<const NameEntry*>& B() const;
    const std::deque<const NameEntry*>& C() const;

private:
    enum class Test { Prefix, Variant, Inner };
    struct Pass {
        Test test;
        int target; // 0: A, 1: B, 2: C
        bool folded;
        bool excludeStarts;
    };

    // Tests entries of the current pass until one matches or every pass has ended; false
    // at the end.
    bool FetchOne() const;
    void FetchAll() const;
    // The next prefix or variant match of the current pass through the index; false at
    // its end.
    bool FetchIndexed(const Pass& pass, const SearchRequest& request) const;
    bool Pending(int target) const;

    void Fill(SearchRequest& request, const std::vector<NameEntry>& entries,
              std::deque<const NameEntry*>& a, std::deque<const NameEntry*>& b,
              std::deque<const NameEntry*>& c);
    const NameEntry* Peek() const;

    // Matches found and not yet taken out; the passes still to run fill them lazily.
    mutable std::deque<const NameEntry*> a_;
    mutable std::deque<const NameEntry*> b_;
    mutable std::deque<const NameEntry*> c_;
    const std::vector<NameEntry>* entries_ = nullptr;
    std::optional<SearchRequest> typed_;
    std::optional<SearchRequest> folded_;
    std::vector<Pass> passes_;
    mutable std::size_t pass_ = 0;
    mutable std::size_t at_ = 0;
    const PrefixIndex* index_ = nullptr;
    // The positions of the current indexed pass still to take, smallest first (a heap).
    mutable std::vector<std::uint32_t> heap_;
    mutable bool heapReady_ = false;
    mutable bool rising_ = false; // the positions are taken from next_ to last_ instead
    mutable const std::uint32_t* next_ = nullptr;
    mutable const std::uint32_t* last_ = nullptr;
};
