#include "routing/CrossingExtras.h"

#include "framework/storage/LittleEndian.h"

namespace {

// Manoeuvre entries of a list of `words` words starting at p.
std::vector<ManoeuvreEntry> ReadManoeuvres(const std::uint8_t* p, std::uint32_t words) {
    std::vector<ManoeuvreEntry> entries;
    if (words == 0) {
        return entries;
    }
    const std::uint32_t bytes = words * 4;
    const std::uint32_t count = ReadLe16(p) & 0xF;
    std::uint32_t at = 0;
    for (std::uint32_t e = 0; e < count && at + 4 <= bytes; ++e) {
        const std::uint16_t first = ReadLe16(p + at);
        ManoeuvreEntry entry;
        entry.mode = (first >> 4) & 0xF;
        const std::uint32_t k = (first >> 8) & 0xF;
        const std::uint32_t further = k > 5 ? (k - 6) / 4 + 1 : 0;
        if (at + 4 + further * 4 > bytes) {
            break; // an entry that runs past its list
        }
        auto nibble = [&](std::uint32_t word, std::uint32_t i) {
            const std::uint8_t byte = p[at + 4 * word + 2 + i / 2];
            return static_cast<std::uint8_t>(i % 2 == 0 ? byte & 0xF : byte >> 4);
        };
        for (std::uint32_t i = 0; i < k; ++i) {
            if (i == 0) {
                entry.links.push_back(static_cast<std::uint8_t>(first >> 12));
            } else if (i <= 4) {
                entry.links.push_back(nibble(0, i - 1));
            } else {
                entry.links.push_back(nibble(1 + (i - 5) / 4, (i - 5) % 4));
            }
        }
        entries.push_back(entry);
        at += 4 + further * 4;
    }
    return entries;
}

void ReadRules(const std::uint8_t* p, std::uint32_t words, std::vector<std::uint16_t>& slots,
               std::vector<ModeRule>& rules) {
    for (std::uint32_t i = 0; i < 2 * words; ++i) {
        const std::uint16_t slot = ReadLe16(p + 2 * i);
        slots.push_back(slot);
        ModeRule rule;
        rule.link = slot & 0xF;
        rule.value = (slot >> 4) & 3;
        rule.firstMode = (slot >> 6) & 0xF;
        rule.secondMode = (slot >> 10) & 0xF;
        rule.present = (slot & 0x4000) != 0;
        // The list's last slot counts only when it is marked present.
        if (i + 1 == 2 * words && !rule.present) {
            break;
        }
        rule.mode = rule.firstMode;
        rules.push_back(rule);
        if (rule.secondMode != 0) {
            rule.mode = rule.secondMode;
            rules.push_back(rule);
        }
    }
}

} // namespace

CrossingExtras::CrossingExtras(const std::uint8_t* block, std::uint32_t available) {
    if (block == nullptr || available < 4) {
        return;
    }
    const std::uint32_t header = ReadLe32(block);
    const std::uint32_t words = header & 0xFF;
    const std::uint32_t a = WordsA(header), b = WordsB(header), c = WordsC(header),
                        d = WordsD(header);
    // Lists that do not fit the block, or the record, are not read.
    if (a + b + c + d > words || 4 + words * 4 > available) {
        return;
    }
    const std::uint8_t* p = block + 4;
    a_ = ReadManoeuvres(p, a);
    b_ = ReadManoeuvres(p + 4 * a, b);
    ReadRules(p + 4 * (a + b), c, slotsC_, c_);
    ReadRules(p + 4 * (a + b + c), d, slotsD_, d_);
}
