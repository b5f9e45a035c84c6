#pragma once
// Raw deflate decoding (stored, fixed-Huffman and dynamic-Huffman blocks) of one SFS
// block payload. Every payload is decoded on its own, so the output buffer itself is
// the window. The decoder is bounded: it never reads past its input nor writes past
// its output limit, and any malformed stream fails.

#include "framework/storage/SfsFormat.h"

#include <cstdint>

class SfsInflater {
public:
    // Result for every malformed, truncated or oversized stream.
    static constexpr std::int32_t BadData = -2;

    // Decodes raw deflate data up to the block marked final into `output`. Answers the
    // number of bytes produced (at most `limit`) or BadData; on failure the output holds
    // whatever was decoded before the fault.
    std::int32_t Inflate(const std::uint8_t* input, std::uint32_t length, std::uint8_t* output,
                         std::uint32_t limit);

    // Decoding table sizes: a primary table indexed by the next bits, with second-level
    // tables for longer codes (each group of long codes holds at least two codes).
    static constexpr unsigned LitPrimaryBits = 10;
    static constexpr unsigned DistPrimaryBits = 8;
    static constexpr unsigned CodeLenPrimaryBits = 7;
    static constexpr unsigned LitTableSize =
        (1u << LitPrimaryBits) + 144 * (1u << (15 - LitPrimaryBits));
    static constexpr unsigned DistTableSize =
        (1u << DistPrimaryBits) + 16 * (1u << (15 - DistPrimaryBits));
    static constexpr unsigned CodeLenTableSize = 1u << CodeLenPrimaryBits;

private:
    bool Refill();
    bool ReadBits(unsigned count, std::uint32_t& value);
    bool Overrun() const { return overrun_ != 0 && overrun_ * 8 > bitCount_; }
    std::int32_t StoredBlock();
    std::int32_t DynamicTables();
    std::int32_t HuffmanBlock(const std::uint32_t* litTable, const std::uint32_t* distTable);

    const std::uint8_t* in_ = nullptr;
    const std::uint8_t* inEnd_ = nullptr;
    std::uint64_t bitBuffer_ = 0;
    std::uint32_t bitCount_ = 0;
    std::uint32_t overrun_ = 0; // zero bytes fed past the end of the input
    std::uint8_t* outStart_ = nullptr;
    std::uint8_t* out_ = nullptr;
    std::uint8_t* outEnd_ = nullptr;

    std::uint32_t litTable_[LitTableSize];
    std::uint32_t distTable_[DistTableSize];
};
