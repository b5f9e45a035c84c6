#pragma once
// Encoders of SFS block payloads for tests, fuzzers and benchmarks: the LZSS stream the
// container reader decodes, and deflate data made by zlib (the reference encoder).

#include <cstddef>
#include <cstdint>
#include <vector>

class SfsBlockEncoder {
public:
    // A greedy LZSS stream (4096-byte ring, matches of 3 to 18 bytes) that
    // SfsLzssDecode turns back into `data`.
    static std::vector<std::uint8_t> Lzss(const std::uint8_t* data, std::size_t size);
    static std::vector<std::uint8_t> Lzss(const std::vector<std::uint8_t>& data);

    enum class Deflate {
        Stored,  // stored blocks only
        Fixed,   // fixed Huffman codes
        Dynamic, // zlib's choice at its best level (dynamic codes for most data)
    };
    // Raw deflate data (no wrapper) made by zlib.
    static std::vector<std::uint8_t> RawDeflate(const std::uint8_t* data, std::size_t size,
                                                Deflate kind);
    static std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& data,
                                                Deflate kind);

    // A deflate-family payload: the 16-bit method word followed by `body`.
    static std::vector<std::uint8_t> ZipPayload(std::uint16_t method,
                                                const std::vector<std::uint8_t>& body);

    // Reference decoding of raw deflate data by zlib; false when zlib refuses it or it
    // does not end within `limit` output bytes.
    static bool ZlibInflate(const std::uint8_t* data, std::size_t size, std::size_t limit,
                            std::vector<std::uint8_t>& out);
};
