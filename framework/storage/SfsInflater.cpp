#include "framework/storage/detail/SfsInflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the bit reader loads input words as little-endian");

namespace {

// A table entry: bits 0-3 the code bits to drop, bits 4-7 the extra bits that follow
// (for a link: the index bits of the second-level table), bits 8-10 the kind, bits
// 16-31 the value (literal byte, length or distance base, or second-level offset).
enum Kind : std::uint32_t {
    Literal = 0,
    Length = 1,
    EndOfBlock = 2,
    Distance = 3,
    Link = 4,
    Invalid = 5,
};

constexpr std::uint32_t MakeEntry(Kind kind, std::uint32_t value, std::uint32_t extra) {
    return value << 16 | kind << 8 | extra << 4;
}
constexpr std::uint32_t EntryBits(std::uint32_t e) {
    return e & 0xF;
}
constexpr std::uint32_t EntryExtra(std::uint32_t e) {
    return (e >> 4) & 0xF;
}
constexpr std::uint32_t EntryKind(std::uint32_t e) {
    return (e >> 8) & 0x7;
}
constexpr std::uint32_t EntryValue(std::uint32_t e) {
    return e >> 16;
}

constexpr unsigned MaxCodeBits = 15;
constexpr unsigned LitCodes = 288;
constexpr unsigned DistCodes = 32;
constexpr unsigned CodeLenCodes = 19;

constexpr std::uint16_t LengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t DistBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t DistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t CodeLenOrder[CodeLenCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};

// What each symbol means, without its code length.
struct SymbolMeanings {
    std::array<std::uint32_t, LitCodes> lit{};
    std::array<std::uint32_t, DistCodes> dist{};
    std::array<std::uint32_t, CodeLenCodes> codeLen{};
};

constexpr SymbolMeanings MakeMeanings() {
    SymbolMeanings m;
    for (unsigned s = 0; s < 256; ++s) {
        m.lit[s] = MakeEntry(Literal, s, 0);
    }
    m.lit[256] = MakeEntry(EndOfBlock, 0, 0);
    for (unsigned s = 257; s < 286; ++s) {
        m.lit[s] = MakeEntry(Length, LengthBase[s - 257], LengthExtra[s - 257]);
    }
    m.lit[286] = m.lit[287] = MakeEntry(Invalid, 0, 0);
    for (unsigned s = 0; s < 30; ++s) {
        m.dist[s] = MakeEntry(Distance, DistBase[s], DistExtra[s]);
    }
    m.dist[30] = m.dist[31] = MakeEntry(Invalid, 0, 0);
    for (unsigned s = 0; s < CodeLenCodes; ++s) {
        m.codeLen[s] = MakeEntry(Literal, s, 0);
    }
    return m;
}

constexpr SymbolMeanings Meanings = MakeMeanings();

std::uint32_t ReverseBits(std::uint32_t code, unsigned length) {
    std::uint32_t result = 0;
    for (unsigned i = 0; i < length; ++i) {
        result = result << 1 | (code & 1);
        code >>= 1;
    }
    return result;
}

// Builds the decoding table of a canonical code from its code lengths. Answers false
// for an over-subscribed set, an incomplete one (deflate allows only a lone code of one
// bit there, and code-length codes must be complete), or one that does not fit.
bool BuildTable(std::uint32_t* table, unsigned tableSize, unsigned primaryBits,
                const std::uint8_t* lengths, unsigned count, const std::uint32_t* meanings,
                bool codeLengthCodes) {
    std::uint16_t perLength[MaxCodeBits + 1] = {};
    for (unsigned s = 0; s < count; ++s) {
        ++perLength[lengths[s]];
    }
    perLength[0] = 0;
    unsigned maxLength = MaxCodeBits;
    while (maxLength > 0 && perLength[maxLength] == 0) {
        --maxLength;
    }
    const std::uint32_t invalid = MakeEntry(Invalid, 0, 0);
    const unsigned primarySize = 1u << primaryBits;
    if (maxLength == 0) {
        // No codes at all: any use of the table is an error.
        std::fill(table, table + primarySize, invalid);
        return true;
    }
    int left = 1;
    for (unsigned len = 1; len <= MaxCodeBits; ++len) {
        left <<= 1;
        left -= perLength[len];
        if (left < 0) {
            return false;
        }
    }
    if (left > 0) {
        if (codeLengthCodes || maxLength != 1) {
            return false;
        }
        std::fill(table, table + primarySize, invalid);
    }

    std::uint16_t offsets[MaxCodeBits + 2] = {};
    for (unsigned len = 1; len <= MaxCodeBits; ++len) {
        offsets[len + 1] = static_cast<std::uint16_t>(offsets[len] + perLength[len]);
    }
    std::uint16_t sorted[LitCodes];
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] != 0) {
            sorted[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }
    }

    const unsigned subBits = maxLength > primaryBits ? maxLength - primaryBits : 0;
    unsigned nextTable = primarySize;
    std::uint32_t currentPrefix = ~0u;
    unsigned currentBase = 0;
    std::uint32_t code = 0;
    unsigned index = 0;
    for (unsigned len = 1; len <= maxLength; ++len) {
        for (unsigned k = 0; k < perLength[len]; ++k, ++code) {
            const unsigned symbol = sorted[index++];
            const std::uint32_t reversed = ReverseBits(code, len);
            if (len <= primaryBits) {
                const std::uint32_t entry = meanings[symbol] | len;
                for (std::uint32_t i = reversed; i < primarySize; i += 1u << len) {
                    table[i] = entry;
                }
                continue;
            }
            const std::uint32_t prefix = reversed & (primarySize - 1);
            if (prefix != currentPrefix) {
                if (nextTable + (1u << subBits) > tableSize) {
                    return false;
                }
                currentPrefix = prefix;
                currentBase = nextTable;
                nextTable += 1u << subBits;
                table[prefix] = MakeEntry(Link, currentBase, subBits) | primaryBits;
            }
            const unsigned subLength = len - primaryBits;
            const std::uint32_t entry = meanings[symbol] | subLength;
            for (std::uint32_t i = reversed >> primaryBits; i < (1u << subBits);
                 i += 1u << subLength) {
                table[currentBase + i] = entry;
            }
        }
        code <<= 1;
    }
    return true;
}

struct FixedTables {
    std::uint32_t lit[SfsInflater::LitTableSize];
    std::uint32_t dist[SfsInflater::DistTableSize];

    FixedTables() {
        std::uint8_t lengths[LitCodes];
        for (unsigned s = 0; s < LitCodes; ++s) {
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        }
        BuildTable(lit, SfsInflater::LitTableSize, SfsInflater::LitPrimaryBits, lengths, LitCodes,
                   Meanings.lit.data(), false);
        std::uint8_t distLengths[DistCodes];
        std::fill(distLengths, distLengths + DistCodes, 5);
        BuildTable(dist, SfsInflater::DistTableSize, SfsInflater::DistPrimaryBits, distLengths,
                   DistCodes, Meanings.dist.data(), false);
    }
};

const FixedTables& Fixed() {
    static const FixedTables tables;
    return tables;
}

// Decodes one symbol from a table; the bit buffer holds at least 15 bits.
inline std::uint32_t DecodeSymbol(const std::uint32_t* table, unsigned primaryBits,
                                  std::uint64_t& bits, std::uint32_t& count) {
    std::uint32_t e = table[bits & ((1u << primaryBits) - 1)];
    if (EntryKind(e) == Link) {
        bits >>= primaryBits;
        count -= primaryBits;
        e = table[EntryValue(e) + (bits & ((1u << EntryExtra(e)) - 1))];
    }
    const std::uint32_t drop = EntryBits(e);
    bits >>= drop;
    count -= drop;
    return e;
}

} // namespace

// Keeps at least 56 bits in the buffer. Past the end of the input it feeds zero bytes
// and counts them, so that a stream which needs them is found out (Overrun).
inline bool SfsInflater::Refill() {
    if (inEnd_ - in_ >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in_, 8);
        bitBuffer_ |= word << bitCount_;
        in_ += (63 - bitCount_) >> 3;
        bitCount_ |= 56;
        return true;
    }
    while (bitCount_ <= 56) {
        std::uint64_t byte = 0;
        if (in_ < inEnd_) {
            byte = *in_++;
        } else {
            ++overrun_;
        }
        bitBuffer_ |= byte << bitCount_;
        bitCount_ += 8;
    }
    return !Overrun();
}

bool SfsInflater::ReadBits(unsigned count, std::uint32_t& value) {
    if (bitCount_ < count) {
        Refill();
    }
    value = static_cast<std::uint32_t>(bitBuffer_ & ((1ull << count) - 1));
    bitBuffer_ >>= count;
    bitCount_ -= count;
    return !Overrun();
}

std::int32_t SfsInflater::StoredBlock() {
    // Drop the bits up to the next byte boundary, then continue byte-wise from the
    // first byte not yet taken into the bit buffer.
    bitBuffer_ >>= bitCount_ & 7;
    bitCount_ &= ~7u;
    const std::uint32_t buffered = bitCount_ / 8;
    if (overrun_ > buffered) {
        return BadData;
    }
    const std::uint8_t* position = in_ - (buffered - overrun_);
    bitBuffer_ = 0;
    bitCount_ = 0;
    overrun_ = 0;
    if (inEnd_ - position < 4) {
        return BadData;
    }
    const std::uint32_t len = SfsFormat::ReadLe16(position);
    const std::uint32_t nlen = SfsFormat::ReadLe16(position + 2);
    position += 4;
    if ((len ^ 0xFFFFu) != nlen) {
        return BadData;
    }
    if (static_cast<std::uint32_t>(inEnd_ - position) < len ||
        static_cast<std::uint32_t>(outEnd_ - out_) < len) {
        return BadData;
    }
    std::memcpy(out_, position, len);
    out_ += len;
    in_ = position + len;
    return 0;
}

std::int32_t SfsInflater::DynamicTables() {
    std::uint32_t hlit;
    std::uint32_t hdist;
    std::uint32_t hclen;
    if (!ReadBits(5, hlit) || !ReadBits(5, hdist) || !ReadBits(4, hclen)) {
        return BadData;
    }
    // Up to 288 literal/length and 32 distance codes are accepted; the codes beyond
    // those that deflate defines fail only when a stream uses them.
    hlit += 257;
    hdist += 1;
    hclen += 4;

    std::uint8_t codeLenLengths[CodeLenCodes] = {};
    for (unsigned i = 0; i < hclen; ++i) {
        std::uint32_t len;
        if (!ReadBits(3, len)) {
            return BadData;
        }
        codeLenLengths[CodeLenOrder[i]] = static_cast<std::uint8_t>(len);
    }
    std::uint32_t codeLenTable[CodeLenTableSize];
    if (!BuildTable(codeLenTable, CodeLenTableSize, CodeLenPrimaryBits, codeLenLengths,
                    CodeLenCodes, Meanings.codeLen.data(), true)) {
        return BadData;
    }

    std::uint8_t lengths[LitCodes + DistCodes] = {};
    const unsigned total = hlit + hdist;
    unsigned n = 0;
    while (n < total) {
        if (!Refill()) {
            return BadData;
        }
        const std::uint32_t e =
            DecodeSymbol(codeLenTable, CodeLenPrimaryBits, bitBuffer_, bitCount_);
        if (EntryKind(e) != Literal) {
            return BadData;
        }
        const std::uint32_t symbol = EntryValue(e);
        if (symbol < 16) {
            lengths[n++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        std::uint32_t repeat;
        if (symbol == 16) {
            if (n == 0) {
                return BadData;
            }
            value = lengths[n - 1];
            repeat = 3 + static_cast<std::uint32_t>(bitBuffer_ & 3);
            bitBuffer_ >>= 2;
            bitCount_ -= 2;
        } else if (symbol == 17) {
            repeat = 3 + static_cast<std::uint32_t>(bitBuffer_ & 7);
            bitBuffer_ >>= 3;
            bitCount_ -= 3;
        } else {
            repeat = 11 + static_cast<std::uint32_t>(bitBuffer_ & 0x7F);
            bitBuffer_ >>= 7;
            bitCount_ -= 7;
        }
        if (repeat > total - n) {
            return BadData;
        }
        std::memset(lengths + n, value, repeat);
        n += repeat;
    }
    if (Overrun() || lengths[256] == 0) {
        return BadData;
    }
    if (!BuildTable(litTable_, LitTableSize, LitPrimaryBits, lengths, hlit, Meanings.lit.data(),
                    false) ||
        !BuildTable(distTable_, DistTableSize, DistPrimaryBits, lengths + hlit, hdist,
                    Meanings.dist.data(), false)) {
        return BadData;
    }
    return 0;
}

std::int32_t SfsInflater::HuffmanBlock(const std::uint32_t* litTable,
                                       const std::uint32_t* distTable) {
    std::uint8_t* out = out_;
    std::uint8_t* const outEnd = outEnd_;
    for (;;) {
        // One refill serves a whole length/distance pair: at most 15 + 5 + 15 + 13 bits.
        if (!Refill()) {
            return BadData;
        }
        const std::uint32_t e = DecodeSymbol(litTable, LitPrimaryBits, bitBuffer_, bitCount_);
        const std::uint32_t kind = EntryKind(e);
        if (kind == Literal) {
            if (out == outEnd) {
                return BadData;
            }
            *out++ = static_cast<std::uint8_t>(EntryValue(e));
            continue;
        }
        if (kind != Length) {
            if (kind == EndOfBlock) {
                break;
            }
            return BadData;
        }
        std::uint32_t extra = EntryExtra(e);
        const std::uint32_t length =
            EntryValue(e) + static_cast<std::uint32_t>(bitBuffer_ & ((1u << extra) - 1));
        bitBuffer_ >>= extra;
        bitCount_ -= extra;

        const std::uint32_t d = DecodeSymbol(distTable, DistPrimaryBits, bitBuffer_, bitCount_);
        if (EntryKind(d) != Distance) {
            return BadData;
        }
        extra = EntryExtra(d);
        const std::uint32_t distance =
            EntryValue(d) + static_cast<std::uint32_t>(bitBuffer_ & ((1u << extra) - 1));
        bitBuffer_ >>= extra;
        bitCount_ -= extra;

        if (distance > static_cast<std::uint32_t>(out - outStart_) ||
            length > static_cast<std::uint32_t>(outEnd - out)) {
            return BadData;
        }
        const std::uint8_t* source = out - distance;
        std::uint8_t* const end = out + length;
        if (distance >= 8 && outEnd - end >= 8) {
            // Copies in 8-byte steps, which may write up to 7 bytes past the match; those
            // lie inside the buffer and are overwritten by the bytes that follow.
            do {
                std::memcpy(out, source, 8);
                out += 8;
                source += 8;
            } while (out < end);
        } else if (distance == 1) {
            std::memset(out, *source, length);
        } else {
            do {
                *out++ = *source++;
            } while (out < end);
        }
        out = end;
    }
    out_ = out;
    return Overrun() ? BadData : 0;
}

std::int32_t SfsInflater::Inflate(const std::uint8_t* input, std::uint32_t length,
                                  std::uint8_t* output, std::uint32_t limit) {
    if (input == nullptr || output == nullptr) {
        return BadData;
    }
    if (limit > SfsFormat::BlockSize) {
        limit = SfsFormat::BlockSize;
    }
    in_ = input;
    inEnd_ = input + length;
    bitBuffer_ = 0;
    bitCount_ = 0;
    overrun_ = 0;
    outStart_ = output;
    out_ = output;
    outEnd_ = output + limit;

    std::uint32_t final = 0;
    while (final == 0) {
        std::uint32_t type;
        if (!ReadBits(1, final) || !ReadBits(2, type)) {
            return BadData;
        }
        std::int32_t result;
        switch (type) {
        case 0:
            result = StoredBlock();
            break;
        case 1:
            result = HuffmanBlock(Fixed().lit, Fixed().dist);
            break;
        case 2:
            result = DynamicTables();
            if (result == 0) {
                result = HuffmanBlock(litTable_, distTable_);
            }
            break;
        default:
            result = BadData;
            break;
        }
        if (result < 0) {
            return result;
        }
    }
    return static_cast<std::int32_t>(out_ - outStart_);
}
