#pragma once
// The extra block of a crossing record: a header word, then lists A (mandatory turns) and
// B (prohibited manoeuvres) of variable-length manoeuvre entries, and lists C (access values)
// and D (direction codes) of 16-bit mode rules, two per word. The lists are read only as far
// as the block's own length allows.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <cstdint>
#include <vector>

// One manoeuvre entry of list A or B.
struct ManoeuvreEntry {
    std::uint32_t mode = 0;
    std::vector<std::uint8_t> links; // link numbers 0 .. k-1
};

// One rule of list C or D, as the iterators present it: a rule with a second mode comes
// twice, first with its first mode, then with its second.
struct ModeRule {
    std::uint32_t link = 0;
    std::uint32_t value = 0; // 2 bits
    std::uint32_t mode = 0;
    std::uint32_t firstMode = 0;
    std::uint32_t secondMode = 0;
    bool present = false; // bit 14
};

class CrossingExtras {
public:
    // block: the extra block, available bytes up to the end of the record.
    CrossingExtras(const std::uint8_t* block, std::uint32_t available);

    const std::vector<ManoeuvreEntry>& ListA() const { return a_; }
    const std::vector<ManoeuvreEntry>& ListB() const { return b_; }
    const std::vector<ModeRule>& ListC() const { return c_; }
    const std::vector<ModeRule>& ListD() const { return d_; }
    // The raw 16-bit slots of list C or D (present or not), in order.
    const std::vector<std::uint16_t>& SlotsC() const { return slotsC_; }
    const std::vector<std::uint16_t>& SlotsD() const { return slotsD_; }

    // Word counts from the header word.
    static std::uint32_t WordsA(std::uint32_t header) { return (header >> 12) & 0xF; }
    static std::uint32_t WordsB(std::uint32_t header) {
        return ((header >> 28) & 3) * 16 + ((header >> 16) & 0xF);
    }
    static std::uint32_t WordsC(std::uint32_t header) { return (header >> 20) & 0xF; }
    static std::uint32_t WordsD(std::uint32_t header) { return (header >> 8) & 0xF; }

private:
    std::vector<ManoeuvreEntry> a_;
    std::vector<ManoeuvreEntry> b_;
    std::vector<ModeRule> c_;
    std::vector<ModeRule> d_;
    std::vector<std::uint16_t> slotsC_;
    std::vector<std::uint16_t> slotsD_;
};

using CrossingExtrasPtr = vexo::RefCntPtr<CrossingExtras, vexo::MTModel>;
