#pragma once
// One lookup table of a draw style set: compiled entries, a default entry, and a slot per
// code from the lowest to the highest styled code. Codes outside that range, and codes
// inside it without a record, resolve to the default entry.

#include <algorithm>
#include <cstdint>
#include <vector>

template <class Entry> class StyleTable {
public:
    static constexpr std::int32_t DefaultSlot = -1;

    // The entry of a code inside the range (the default entry for an unstyled one);
    // null outside the range.
    const Entry* Find(std::uint32_t code) const {
        if (code < lowest_ || code > highest_)
            return nullptr;
        const std::uint32_t slot = code - lowest_;
        if (slot >= lookup_.size())
            return nullptr;
        return lookup_[slot] == DefaultSlot ? &default_
                                            : &entries_[static_cast<std::size_t>(lookup_[slot])];
    }

    Entry* FindToChange(std::uint32_t code) {
        return const_cast<Entry*>(static_cast<const StyleTable&>(*this).Find(code));
    }

    const Entry& For(std::uint32_t code) const {
        const Entry* entry = Find(code);
        return entry != nullptr ? *entry : default_;
    }

    const Entry& Default() const { return default_; }
    std::uint32_t LowestCode() const { return lowest_; }
    std::uint32_t HighestCode() const { return highest_; }

    // Compiles the list's records (a later record with the same code wins) and keeps one
    // spare entry for Append.
    template <class List, class CompileFn> void Compile(const List& list, CompileFn compile) {
        const std::uint32_t count = list.Count();
        entries_.assign(std::size_t{count} + 1, Entry{});
        default_ = compile(list.Default());
        std::uint32_t lowest = 0xFFFFFFFF, highest = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            lowest = std::min<std::uint32_t>(lowest, list.At(i).Code);
            highest = std::max<std::uint32_t>(highest, list.At(i).Code);
        }
        lowest_ = lowest;
        highest_ = highest;
        lookup_.assign(count == 0 ? 0 : std::size_t{highest - lowest} + 1, DefaultSlot);
        for (std::uint32_t i = 0; i < count; ++i) {
            entries_[i] = compile(list.At(i));
            lookup_[list.At(i).Code - lowest] = static_cast<std::int32_t>(i);
        }
    }

    // Adds an entry for a code above the highest one, in the spare entry (every call uses
    // the same one); null, with nothing changed, for a code at or below the highest.
    const Entry* Append(std::uint32_t code, const Entry& entry) {
        if (code <= highest_ && lowest_ <= highest_)
            return nullptr;
        if (entries_.empty())
            entries_.push_back(Entry{});
        if (lowest_ > highest_)
            lowest_ = code;
        lookup_.resize(std::size_t{code - lowest_} + 1, DefaultSlot);
        highest_ = code;
        entries_.back() = entry;
        lookup_[code - lowest_] = static_cast<std::int32_t>(entries_.size() - 1);
        return &entries_.back();
    }

private:
    std::vector<Entry> entries_;
    Entry default_{};
    std::vector<std::int32_t> lookup_;
    std::uint32_t lowest_ = 0xFFFFFFFF;
    std::uint32_t highest_ = 0;
};
