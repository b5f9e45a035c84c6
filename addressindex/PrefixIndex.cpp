#include "addressindex/PrefixIndex.h"

#include "addressindex/CandidateMatch.h"

#include <algorithm>

namespace {

std::vector<std::uint32_t> OrderBy(const std::vector<std::string>& keys) {
    std::vector<std::uint32_t> order(keys.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

// runs[i]: how many positions from order[i] on rise one after the other.
std::vector<std::uint32_t> RisingRuns(const std::vector<std::uint32_t>& order) {
    std::vector<std::uint32_t> runs(order.size());
    for (std::size_t i = order.size(); i-- > 0;) {
        runs[i] = i + 1 < order.size() && order[i] < order[i + 1] ? runs[i + 1] + 1 : 1;
    }
    return runs;
}

} // namespace

void PrefixIndex::Build(const std::vector<NameEntry>& entries) {
    folded_.clear();
    forms_.clear();
    folded_.reserve(entries.size());
    forms_.reserve(entries.size());
    for (const NameEntry& e : entries) {
        folded_.push_back(FoldedForPrefix(e.name));
        forms_.push_back(VariantForm(e.name));
    }
    order_ = OrderBy(folded_);
    variantOrder_ = OrderBy(forms_);
    runs_ = RisingRuns(order_);
    variantRuns_ = RisingRuns(variantOrder_);
    built_ = true;
}

void PrefixIndex::Clear() {
    std::vector<std::string>().swap(folded_);
    std::vector<std::uint32_t>().swap(order_);
    std::vector<std::string>().swap(forms_);
    std::vector<std::uint32_t>().swap(variantOrder_);
    std::vector<std::uint32_t>().swap(runs_);
    std::vector<std::uint32_t>().swap(variantRuns_);
    built_ = false;
}

PrefixIndex::Range PrefixIndex::Search(const std::vector<std::string>& keys,
                                       const std::vector<std::uint32_t>& order,
                                       const std::string& key) {
    // The keys that begin with the key follow one another in the order.
    const auto lower =
        std::lower_bound(order.begin(), order.end(), key,
                         [&keys](std::uint32_t p, const std::string& k) { return keys[p] < k; });
    const auto upper =
        std::upper_bound(lower, order.end(), key, [&keys](const std::string& k, std::uint32_t p) {
            return keys[p].compare(0, k.size(), k) > 0;
        });
    return {order.data() + (lower - order.begin()), order.data() + (upper - order.begin())};
}

bool PrefixIndex::Rising(const std::vector<std::uint32_t>& order,
                         const std::vector<std::uint32_t>& runs, Range range) {
    const std::size_t first = static_cast<std::size_t>(range.first - order.data());
    const std::size_t count = static_cast<std::size_t>(range.second - range.first);
    return count == 0 || runs[first] >= count;
}

PrefixIndex::Range PrefixIndex::Find(const std::wstring& text, bool& rising) const {
    const Range range = Search(folded_, order_, FoldedForPrefix(text));
    rising = Rising(order_, runs_, range);
    return range;
}

PrefixIndex::Range PrefixIndex::FindVariants(const std::wstring& text, bool& rising) const {
    const Range range = Search(forms_, variantOrder_, VariantForm(text));
    rising = Rising(variantOrder_, variantRuns_, range);
    return range;
}
