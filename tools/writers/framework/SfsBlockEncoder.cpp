#include "tools/writers/framework/SfsBlockEncoder.h"

#include "framework/storage/SfsFormat.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {
constexpr std::size_t RingSize = 4096;
constexpr std::size_t RingStart = 4078;
constexpr std::size_t MinMatch = 3;
constexpr std::size_t MaxMatch = 18;
// A source must still be in the ring while its match is copied.
constexpr std::size_t MaxBack = RingSize - 1;
constexpr std::size_t HashSize = 1 << 14;
constexpr int ChainLimit = 256;

std::size_t Hash3(const std::uint8_t* p) {
    return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (HashSize - 1);
}
} // namespace

std::vector<std::uint8_t> SfsBlockEncoder::Lzss(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out;
    std::vector<std::ptrdiff_t> head(HashSize, -1);
    std::vector<std::ptrdiff_t> prev(size, -1);
    std::size_t flagPos = 0;
    unsigned flagBit = 8;
    auto insert = [&](std::size_t pos) {
        if (pos + MinMatch <= size) {
            const std::size_t h = Hash3(data + pos);
            prev[pos] = head[h];
            head[h] = static_cast<std::ptrdiff_t>(pos);
        }
    };
    std::size_t i = 0;
    while (i < size) {
        if (flagBit == 8) {
            flagPos = out.size();
            out.push_back(0);
            flagBit = 0;
        }
        std::size_t bestLen = 0;
        std::size_t bestPos = 0;
        if (i + MinMatch <= size) {
            const std::size_t limit = std::min(MaxMatch, size - i);
            int chain = ChainLimit;
            for (std::ptrdiff_t j = head[Hash3(data + i)]; j >= 0 && chain-- > 0; j = prev[j]) {
                if (i - static_cast<std::size_t>(j) > MaxBack) {
                    break;
                }
                std::size_t len = 0;
                while (len < limit && data[j + len] == data[i + len]) {
                    ++len;
                }
                if (len > bestLen) {
                    bestLen = len;
                    bestPos = static_cast<std::size_t>(j);
                    if (len == limit) {
                        break;
                    }
                }
            }
        }
        if (bestLen >= MinMatch) {
            const std::size_t source = (RingStart + bestPos) % RingSize;
            out.push_back(static_cast<std::uint8_t>(source & 0xFF));
            out.push_back(static_cast<std::uint8_t>(((source >> 4) & 0xF0) | (bestLen - MinMatch)));
            for (std::size_t k = 0; k < bestLen; ++k) {
                insert(i + k);
            }
            i += bestLen;
        } else {
            out[flagPos] |= static_cast<std::uint8_t>(1u << flagBit);
            out.push_back(data[i]);
            insert(i);
            ++i;
        }
        ++flagBit;
    }
    return out;
}

std::vector<std::uint8_t> SfsBlockEncoder::Lzss(const std::vector<std::uint8_t>& data) {
    return Lzss(data.data(), data.size());
}

std::vector<std::uint8_t> SfsBlockEncoder::RawDeflate(const std::uint8_t* data, std::size_t size,
                                                      Deflate kind) {
    z_stream z{};
    const int level = kind == Deflate::Stored ? 0 : 9;
    const int strategy = kind == Deflate::Fixed ? Z_FIXED : Z_DEFAULT_STRATEGY;
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(size)) + 16);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) {
        throw std::runtime_error("deflate did not finish");
    }
    return out;
}

std::vector<std::uint8_t> SfsBlockEncoder::RawDeflate(const std::vector<std::uint8_t>& data,
                                                      Deflate kind) {
    return RawDeflate(data.data(), data.size(), kind);
}

std::vector<std::uint8_t> SfsBlockEncoder::ZipPayload(std::uint16_t method,
                                                      const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out(2 + body.size());
    SfsFormat::WriteLe16(out.data(), method);
    std::copy(body.begin(), body.end(), out.begin() + 2);
    return out;
}

bool SfsBlockEncoder::ZlibInflate(const std::uint8_t* data, std::size_t size, std::size_t limit,
                                  std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        return false;
    }
    out.assign(limit + 1, 0);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return rc == Z_STREAM_END && out.size() <= limit;
}
