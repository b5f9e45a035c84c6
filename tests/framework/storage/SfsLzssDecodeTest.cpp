#include "framework/storage/detail/SfsLzssDecode.h"

#include "tests/support/framework/SfsSampleData.h"
#include "tools/writers/framework/SfsBlockEncoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Decode(const Bytes& stream, std::uint32_t capacity = SfsFormat::BlockSize) {
    Bytes out(capacity + 64, 0xEE);
    const std::uint32_t n = SfsLzssDecode(stream.data(), static_cast<std::uint32_t>(stream.size()),
                                          out.data(), capacity);
    for (std::size_t i = capacity; i < out.size(); ++i) {
        EXPECT_EQ(out[i], 0xEE) << "written past the capacity at " << i;
    }
    out.resize(n);
    return out;
}

// A stream of literals only: one flag byte 0xFF before every eight literals.
Bytes LiteralStream(const Bytes& data) {
    Bytes stream;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 8 == 0) {
            stream.push_back(0xFF);
        }
        stream.push_back(data[i]);
    }
    return stream;
}

TEST(SfsLzssDecode, LiteralsOnlyReproduceTheInput) {
    const Bytes data = SfsSampleData::Random(1000, 1);
    EXPECT_EQ(Decode(LiteralStream(data)), data);
}

TEST(SfsLzssDecode, MatchAtRingStartRepeatsTheFirstLiterals) {
    Bytes literals;
    for (int i = 0; i < 18; ++i) {
        literals.push_back(static_cast<std::uint8_t>('a' + i));
    }
    Bytes stream = LiteralStream(literals); // three flag bytes, the last with two literals used
    // The third flag byte covers literals 17 and 18; its third bit is the match.
    stream[18] = 0x03;
    // Source 4078 = 0xFEE, length 18: b1 = 0xEE, b2 = 0xF0 | (18 - 3).
    stream.push_back(0xEE);
    stream.push_back(0xFF);
    Bytes expected = literals;
    expected.insert(expected.end(), literals.begin(), literals.end());
    EXPECT_EQ(Decode(stream), expected);
}

TEST(SfsLzssDecode, MatchIntoUnwrittenRingGivesZeros) {
    // Flag 0xFE: first a match (source 0, length 5), then literals.
    const Bytes stream = {0xFE, 0x00, 0x02, 'x'};
    EXPECT_EQ(Decode(stream), (Bytes{0, 0, 0, 0, 0, 'x'}));
}

TEST(SfsLzssDecode, OverlappingMatchCopiesBytesItProduces) {
    // 'a', 'b', then a match of length 7 starting at 'a' (ring 4078).
    const Bytes stream = {0xFB, 'a', 'b', 0xEE, 0xF4};
    EXPECT_EQ(Decode(stream), (Bytes{'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'}));
}

TEST(SfsLzssDecode, StreamEndingEarlyStopsWithoutError) {
    struct Case {
        const char* what;
        Bytes stream;
        Bytes expected;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"flag byte only", {0xFF}, {}},
        {"literal missing", {0xFF, 'a'}, {'a'}},
        {"match missing its second byte", {0xFD, 'a', 0xEE}, {'a'}},
        {"match missing both bytes", {0xFD, 'a'}, {'a'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.stream), c.expected) << c.what;
    }
}

TEST(SfsLzssDecode, OutputStopsAtTheCapacity) {
    // Matches of 18 zero bytes, far more than the capacity allows.
    Bytes stream;
    for (int f = 0; f < 300; ++f) {
        stream.push_back(0x00);
        for (int k = 0; k < 8; ++k) {
            stream.push_back(0x00);
            stream.push_back(0x0F);
        }
    }
    EXPECT_EQ(Decode(stream, 100).size(), 100u);
    EXPECT_EQ(Decode(stream).size(), SfsFormat::BlockSize);
}

TEST(SfsLzssDecode, EncoderStreamsRoundTrip) {
    struct Case {
        const char* what;
        Bytes data;
    };
    const Case cases[] = {
        {"text", SfsSampleData::Text(SfsFormat::BlockSize, 2)},
        {"random", SfsSampleData::Random(SfsFormat::BlockSize, 3)},
        {"runs", SfsSampleData::Runs(SfsFormat::BlockSize, 4)},
        {"short tail block", SfsSampleData::Text(777, 5)},
    };
    for (const auto& c : cases) {
        const Bytes stream = SfsBlockEncoder::Lzss(c.data);
        EXPECT_EQ(Decode(stream), c.data) << c.what;
    }
}

} // namespace
