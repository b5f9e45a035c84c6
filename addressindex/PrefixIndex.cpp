#include "addressindex/PrefixIndex.h"

#include "addressindex/CandidateMatch.h"

#include <algorithm>
#include <numeric>

void PrefixIndex::Order::Build(const std::vector<NameEntry>& entries, bool variants, bool inOrder) {
    order.resize(entries.size());
    std::iota(order.begin(), order.end(), 0u);
    keys.clear();
    runs.clear();
    if (inOrder) {
        return;
    }
    keys.reserve(entries.size());
    for (const NameEntry& e : entries) {
        keys.push_back(variants ? VariantForm(e.name) : FoldedForPrefix(e.name));
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    // runs[i]: how many positions from order[i] on rise one after the other.
    runs.resize(order.size());
    for (std::size_t i = order.size(); i-- > 0;) {
        runs[i] = i + 1 < order.size() && order[i] < order[i + 1] ? runs[i + 1] + 1 : 1;
    }
}

void PrefixIndex::Order::Clear() {
    std::vector<std::string>().swap(keys);
    std::vector<std::uint32_t>().swap(order);
    std::vector<std::uint32_t>().swap(runs);
}

PrefixIndex::Range PrefixIndex::Order::Search(const std::vector<NameEntry>& entries, bool variants,
                                              const std::string& key, bool& rising) const {
    // Position p's form against the key, from the kept forms or made from the entry.
    auto compare = [&](std::uint32_t p, std::size_t limit) {
        return keys.empty() ? CompareForm(entries[p].name, variants, key, limit)
                            : keys[p].compare(0, limit, key);
    };
    // The forms that begin with the key follow one another in the order.
    const auto lower =
        std::lower_bound(order.begin(), order.end(), key, [&](std::uint32_t p, const std::string&) {
            return compare(p, std::string::npos) < 0;
        });
    const auto upper =
        std::upper_bound(lower, order.end(), key, [&](const std::string& k, std::uint32_t p) {
            return compare(p, k.size()) > 0;
        });
    const Range range{order.data() + (lower - order.begin()),
                      order.data() + (upper - order.begin())};
    const std::size_t first = static_cast<std::size_t>(lower - order.begin());
    const std::size_t count = static_cast<std::size_t>(upper - lower);
    rising = runs.empty() || count == 0 || runs[first] >= count;
    return range;
}

void PrefixIndex::Build(const std::vector<NameEntry>& entries) {
    // Sorted street files give entries in both orders mostly: one pass tells.
    FormOrder inOrder{true, true};
    for (std::size_t i = 1; i < entries.size() && (inOrder.folded || inOrder.variants); ++i) {
        const FormOrder pair = FormsInOrder(entries[i - 1].name, entries[i].name);
        inOrder.folded = inOrder.folded && pair.folded;
        inOrder.variants = inOrder.variants && pair.variants;
    }
    folded_.Build(entries, false, inOrder.folded);
    variants_.Build(entries, true, inOrder.variants);
    count_ = entries.size();
    built_ = true;
}

void PrefixIndex::Clear() {
    folded_.Clear();
    variants_.Clear();
    count_ = 0;
    built_ = false;
}

PrefixIndex::Range PrefixIndex::Find(const std::vector<NameEntry>& entries,
                                     const std::wstring& text, bool& rising) const {
    return folded_.Search(entries, false, FoldedForPrefix(text), rising);
}

PrefixIndex::Range PrefixIndex::FindVariants(const std::vector<NameEntry>& entries,
                                             const std::wstring& text, bool& rising) const {
    return variants_.Search(entries, true, VariantForm(text), rising);
}
