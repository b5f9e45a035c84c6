#pragma once
// The match classes of a name search: references to gathered candidates, A those whose
// name begins with the typed text, B those that fit only with spelling variants, C those
// that hold the text further inside. Candidates are taken out A first, then B, then C,
// each in the order they were put in. The referenced entries must outlive the classes.

#include "mapdata/address/NameEntry.h"
#include "mapdata/address/SearchRequest.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CandidateClasses {
public:
    // Empties the classes and fills them from the entries in their order: prefix matches
    // into A; with a name-match mode other than 0, when the text has a folded form, the
    // prefix matches of that form into A too (B then stays empty), else the variant
    // matches into B; with mode 2 the inner matches into C. The request's text is as it
    // was afterwards.
    void Classify(SearchRequest& request, const std::vector<NameEntry>& entries);
    // The same matches in one list (A), then ordered nearest first; entries without a
    // distance come after those with one.
    void ClassifyNearestFirst(SearchRequest& request, const std::vector<NameEntry>& entries);

    // Takes the next candidate; false when every class is empty.
    bool Pop(std::wstring& name, std::uint32_t& id, std::uint8_t* nameIndex = nullptr);
    // Whether the candidate Pop would take next has this name, compared collated.
    bool NextHasSameName(const std::wstring& name) const;
    bool Empty() const { return a_.empty() && b_.empty() && c_.empty(); }
    void Clear();

    const std::deque<const NameEntry*>& A() const { return a_; }
    const std::deque<const NameEntry*>& B() const { return b_; }
    const std::deque<const NameEntry*>& C() const { return c_; }

private:
    void Fill(SearchRequest& request, const std::vector<NameEntry>& entries,
              std::deque<const NameEntry*>& a, std::deque<const NameEntry*>& b,
              std::deque<const NameEntry*>& c);
    const NameEntry* Peek() const;

    std::deque<const NameEntry*> a_;
    std::deque<const NameEntry*> b_;
    std::deque<const NameEntry*> c_;
};
