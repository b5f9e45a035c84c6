/*
 * Keeps speed overrides in one multimap per page, created when the page gets its first entry.
 * Insert, Remove and the lookup all go through KeyOf, so they agree on where a link's entries lie.
 * Build has to run first: without sections KeyOf fails, inserts are dropped and lookups find
 * nothing. The per-section counts must follow each insert and erase, because IsEmpty and the
 * lookup trust them to skip the search.
 */
#include "routing/LinkSpeedTable.h"

#include <algorithm>

#include "routing/LinkIterator.h"

namespace {

// Seen from the far crossing the two one-way directions swap; 0 stays 0 and so still means both.
std::uint8_t Flip(std::uint32_t direction) {
    return static_cast<std::uint8_t>(direction == 1 ? 2 : direction == 2 ? 1 : 0);
}

} // namespace

void LinkSpeedTable::Build(const std::vector<std::uint32_t>& pagesPerSection) {
    sections_.clear();
    for (std::uint32_t pages : pagesPerSection) {
        Section section;
        section.slots.resize(pages);
        sections_.push_back(std::move(section));
    }
}

bool LinkSpeedTable::KeyOf(const LinkIterator& link, Section*& section, std::uint16_t& page,
                           std::pair<std::uint16_t, std::uint8_t>& key) const {
    const CrossingRef target = link.GetTargetRef();
    if (target.section >= sections_.size() ||
        target.page >= sections_[target.section].slots.size()) {
        return false;
    }
    // The cast lets the const lookup share this method with Insert and Remove, which change the
    // section.
    section = const_cast<Section*>(&sections_[target.section]);
    page = target.page;
    key = {target.offset, static_cast<std::uint8_t>(link.GetReverseLinkNumber() & 63)};
    return true;
}

void LinkSpeedTable::Insert(const LinkIterator& link, const SpeedBytePtr& speed,
                            std::uint32_t direction) {
    Section* section = nullptr;
    std::uint16_t page = 0;
    std::pair<std::uint16_t, std::uint8_t> key;
    // A null speed is refused here because the lookup dereferences the speed of each entry it
    // compares.
    if (!speed || !KeyOf(link, section, page, key)) {
        return;
    }
    std::unique_ptr<Slot>& slot = section->slots[page];
    if (!slot) {
        slot = std::make_unique<Slot>();
    }
    // Equal keys are kept side by side in insertion order, so storing the same override twice
    // makes two entries and counts twice.
    slot->emplace(key, Entry{key.first, key.second, Flip(direction), speed});
    ++section->count;
}

bool LinkSpeedTable::Remove(const LinkIterator& link, const SpeedByte* speed) {
    Section* section = nullptr;
    std::uint16_t page = 0;
    std::pair<std::uint16_t, std::uint8_t> key;
    if (!KeyOf(link, section, page, key) || !section->slots[page]) {
        return false;
    }
    Slot& slot = *section->slots[page];
    auto range = slot.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        // The direction is not compared, and the return right after the erase means the
        // invalidated iterator is not used again.
        if (speed == nullptr || it->second.speed.get() == speed) {
            slot.erase(it);
            --section->count;
            return true;
        }
    }
    return false;
}

std::size_t LinkSpeedTable::RemoveEverywhere(const SpeedByte* speed) {
    std::size_t removed = 0;
    for (Section& section : sections_) {
        for (auto& slot : section.slots) {
            if (!slot) {
                continue;
            }
            for (auto it = slot->begin(); it != slot->end();) {
                if (it->second.speed.get() == speed) {
                    // Erasing yields the next entry, so the loop advances only in the other
                    // branch; an emptied slot stays allocated.
                    it = slot->erase(it);
                    --section.count;
                    ++removed;
                } else {
                    ++it;
                }
            }
        }
    }
    return removed;
}

bool LinkSpeedTable::IsEmpty() const {
    return std::none_of(sections_.begin(), sections_.end(),
                        [](const Section& s) { return s.count != 0; });
}

const SpeedByte* LinkSpeedTable::GetLinkSpeedEntry(const LinkIterator& link,
                                                   std::uint32_t direction) const {
    // Most searches run without any override: no need to find the link's far crossing.
    if (IsEmpty()) {
        return nullptr;
    }
    Section* section = nullptr;
    std::uint16_t page = 0;
    std::pair<std::uint16_t, std::uint8_t> key;
    if (!KeyOf(link, section, page, key) || section->count == 0 || !section->slots[page]) {
        return nullptr;
    }
    // Stored directions are flipped, so the query is flipped too: travel in direction 1 becomes 2,
    // which matches an entry inserted with 1 and skips one inserted with 2. A 0 on either side
    // matches everything.
    const std::uint8_t q = Flip(direction);
    const SpeedByte* best = nullptr;
    std::uint32_t bestValue = 0;
    auto range = section->slots[page]->equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        const Entry& entry = it->second;
        if ((q == 1 && entry.direction == 2) || (q == 2 && entry.direction == 1)) {
            continue;
        }
        // The cap bit is left out of the comparison: byte 133 counts as 5 * 2 = 10 and beats byte
        // 6, which counts as 12.
        const std::uint32_t value = (entry.speed->value & 127u) * 2;
        if (best == nullptr || value < bestValue) {
            best = entry.speed.get();
            bestValue = value;
        }
    }
    return best;
}

std::uint32_t LinkSpeedTable::Count(std::uint16_t section) const {
    return section < sections_.size() ? sections_[section].count : 0;
}
