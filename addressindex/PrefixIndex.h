#pragma once
// The candidates of a street set ordered by their folded names (case and accents folded as
// the prefix test compares them) and by their spelling-variant forms, so that the
// candidates whose names begin with a typed text, plainly or with spelling variants, are
// found by a binary search instead of a pass over every candidate. Built once per
// gathering, beside the candidates it indexes.

#include "mapdata/address/NameEntry.h"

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
        return built_ && folded_.size() == entries.size();
    }
    using Range = std::pair<const std::uint32_t*, const std::uint32_t*>;
    // The positions of the entries whose folded names begin with the folded text; rising
    // tells whether they come in ascending order (as they mostly do, the entries being
    // sorted by name), else they come in no particular order.
    Range Find(const std::wstring& text, bool& rising) const;
    // The same for the names that begin with the text with spelling variants (plain
    // prefixes included).
    Range FindVariants(const std::wstring& text, bool& rising) const;

private:
    static Range Search(const std::vector<std::string>& keys,
                        const std::vector<std::uint32_t>& order, const std::string& key);
    static bool Rising(const std::vector<std::uint32_t>& order,
                       const std::vector<std::uint32_t>& runs, Range range);

    std::vector<std::string> folded_;         // by position
    std::vector<std::uint32_t> order_;        // positions, by folded name
    std::vector<std::string> forms_;          // by position
    std::vector<std::uint32_t> variantOrder_; // positions, by variant form
    std::vector<std::uint32_t> runs_;         // rising runs of order_ (see Rising)
    std::vector<std::uint32_t> variantRuns_;
    bool built_ = false;
};
