#pragma once
// The name tests of the street searches: whether a gathered candidate fits the typed
// text of a search request. Each test first applies the request's filters (the kind of
// search against the part's markers, the small-places switch against alternative names,
// the type range or set of the scope); then
//   prefix:  the text is empty, or the name begins with it, both compared blind to case
//            and accents;
//   variant: the text is not empty and the name begins with it only when spelling
//            variants count (an E after A, O or U and an S after an S are skipped on
//            both sides, so "Mueller" finds "Müller" and "Strasse" finds "Straße");
//   inner:   the text is not empty and occurs, with spelling variants, further inside
//            the name; with excludeStarts a name that also fits at its start is refused.

#include "mapdata/address/NameEntry.h"
#include "mapdata/address/SearchRequest.h"
#include "mapdata/address/SearchScope.h"

#include <cstdint>
#include <string>

// The scope's type filter: a non-empty type set decides; else a range whose start is set;
// else every type passes.
bool TypePasses(const SearchScope& scope, std::int16_t typeCode);

// The request's filters without the name.
bool PassesFilters(const SearchRequest& request, const NameEntry& entry);

bool MatchesPrefix(const SearchRequest& request, const NameEntry& entry);
bool MatchesVariant(const SearchRequest& request, const NameEntry& entry);
bool MatchesInner(const SearchRequest& request, bool excludeStarts, const NameEntry& entry);

// The name as the prefix test compares it: each character folded to its case- and
// accent-blind byte; a name begins with a text exactly when its folded form begins with the
// text's.
std::string FoldedForPrefix(const std::wstring& name);

// The name as the spelling-variant test compares it: folded, an E after A, O or U and an
// S after an S left out; a name begins with a text in this way exactly when its form
// begins with the text's.
std::string VariantForm(const std::wstring& name);

// Compares the name's folded form (variants: its spelling-variant form) with a key as
// std::string::compare does, reading no more than limit bytes of the form; the form is
// made as it is read, so that nothing is allocated.
int CompareForm(const std::wstring& name, bool variants, const std::string& key,
                std::size_t limit = std::string::npos);
// Whether a's folded form, and its variant form, do not come after b's.
struct FormOrder {
    bool folded;
    bool variants;
};
FormOrder FormsInOrder(const std::wstring& a, const std::wstring& b);

// The spelling-variant comparison: whether text fits name from character position
// start on.
bool VariantFitsAt(const std::wstring& name, std::size_t start, const std::wstring& text);

// Whether the typed text is one word that holds AE, OE or UE, so that the searches also
// look for its folded form; folded is then that form (the letter pairs as umlauts).
bool FoldedAlternative(const std::wstring& text, std::wstring& folded);
