#pragma once
// The candidates of a street set ordered by their folded names (case and accents folded as
// the prefix test compares them) and by their spelling-variant forms, so that the
// candidates whose names begin with a typed text, plainly or with spelling variants, are
// found by a binary search instead of a pass over every candidate. Built once per
// gathering, beside the candidates it indexes. Candidates that already stand in the order
// of a form (as sorted street files give them) keep no copy of their forms: the search
// makes the forms of the few entries it looks at.

#include "mapdata/address/NameEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PrefixIndex {
public:
    void Build(const std::vector<NameEntry>& entries);
    void Clear();
    // Whether the index was built over these entries (as many as it holds).
    bool Covers(const std::vector<NameEntry>& entries) const {
        return built_ && count_ == entries.size();
    }
    using Range = std::pair<const std::uint32_t*, const std::uint32_t*>;
    // The positions of the entries (those the index was built over) whose folded names
    // begin with the folded text; rising tells whether they come in ascending order (as
    // they mostly do, the entries being sorted by name), else they come in no particular
    // order.
    Range Find(const std::vector<NameEntry>& entries, const std::wstring& text, bool& rising) const;
    // The same for the names that begin with the text with spelling variants (plain
    // prefixes included).
    Range FindVariants(const std::vector<NameEntry>& entries, const std::wstring& text,
                       bool& rising) const;

    // Whether the entries stood in the order of their folded names (first) and of their
    // variant forms (second) when the index was built, so that it holds no forms.
    std::pair<bool, bool> InEntryOrder() const {
        return {folded_.keys.empty(), variants_.keys.empty()};
    }

private:
    // The entries by one of their forms.
    struct Order {
        std::vector<std::string> keys;    // by position; empty when positions are in order
        std::vector<std::uint32_t> order; // positions, by form
        std::vector<std::uint32_t> runs;  // rising runs of order (see Rising)
        // inOrder: the entries stand in the order of this form already.
        void Build(const std::vector<NameEntry>& entries, bool variants, bool inOrder);
        void Clear();
        Range Search(const std::vector<NameEntry>& entries, bool variants, const std::string& key,
                     bool& rising) const;
    };

    Order folded_;
    Order variants_;
    std::size_t count_ = 0;
    bool built_ = false;
};
