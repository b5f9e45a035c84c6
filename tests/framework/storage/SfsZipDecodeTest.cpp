#include "framework/storage/detail/SfsZipDecode.h"

#include "tests/support/framework/SfsSampleData.h"
#include "tools/writers/framework/SfsBitWriter.h"
#include "tools/writers/framework/SfsBlockEncoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Deflate = SfsBlockEncoder::Deflate;

struct Decoded {
    std::int32_t result;
    Bytes bytes;
};

Decoded Decode(const Bytes& payload, std::uint32_t capacity = SfsFormat::BlockSize) {
    Bytes out(capacity + 64, 0xEE);
    const std::int32_t n = SFS_Zip_Decode(
        payload.data(), static_cast<std::uint32_t>(payload.size()), out.data(), capacity);
    for (std::size_t i = capacity; i < out.size(); ++i) {
        EXPECT_EQ(out[i], 0xEE) << "written past the capacity at " << i;
    }
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return {n, out};
}

Bytes Deflated(const Bytes& stream) {
    return SfsBlockEncoder::ZipPayload(8, stream);
}

TEST(SfsZipDecode, MethodZeroCopiesThePayload) {
    const Bytes data = SfsSampleData::Random(300, 1);
    const Decoded d = Decode(SfsBlockEncoder::ZipPayload(0, data));
    EXPECT_EQ(d.result, 300);
    EXPECT_EQ(d.bytes, data);
    EXPECT_EQ(Decode(Bytes{0, 0}).result, 0);
}

TEST(SfsZipDecode, OtherMethodsAndShortPayloadsAreRefused) {
    EXPECT_EQ(Decode(SfsBlockEncoder::ZipPayload(9, Bytes{1, 2, 3})).result, -2);
    EXPECT_EQ(Decode(SfsBlockEncoder::ZipPayload(1, Bytes{1, 2, 3})).result, -2);
    EXPECT_EQ(Decode(Bytes{8}).result, -2);
    EXPECT_EQ(Decode(Bytes{}).result, -2);
}

TEST(SfsZipDecode, ZlibStreamsOfEveryBlockKindDecode) {
    struct Data {
        const char* what;
        Bytes bytes;
    };
    const Data samples[] = {
        {"text", SfsSampleData::Text(SfsFormat::BlockSize, 2)},
        {"random", SfsSampleData::Random(SfsFormat::BlockSize, 3)},
        {"runs", SfsSampleData::Runs(SfsFormat::BlockSize, 4)},
        {"short", SfsSampleData::Text(100, 5)},
        {"empty", {}},
    };
    const Deflate kinds[] = {Deflate::Stored, Deflate::Fixed, Deflate::Dynamic};
    for (const auto& sample : samples) {
        for (Deflate kind : kinds) {
            const Decoded d = Decode(Deflated(SfsBlockEncoder::RawDeflate(sample.bytes, kind)));
            EXPECT_EQ(d.result, static_cast<std::int32_t>(sample.bytes.size()))
                << sample.what << " kind " << static_cast<int>(kind);
            EXPECT_TRUE(d.bytes == sample.bytes)
                << sample.what << " kind " << static_cast<int>(kind);
        }
    }
}

TEST(SfsZipDecode, EveryTruncationFails) {
    const Deflate kinds[] = {Deflate::Stored, Deflate::Fixed, Deflate::Dynamic};
    const Bytes data = SfsSampleData::Text(5000, 6);
    for (Deflate kind : kinds) {
        const Bytes full = Deflated(SfsBlockEncoder::RawDeflate(data, kind));
        ASSERT_EQ(Decode(full).result, 5000);
        for (std::size_t cut = 0; cut < full.size(); ++cut) {
            const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_EQ(Decode(part).result, -2)
                << "kind " << static_cast<int>(kind) << " cut " << cut;
        }
    }
}

TEST(SfsZipDecode, OutputBeyondTheCapacityFails) {
    const Bytes big(SfsFormat::BlockSize + 1, 'z');
    EXPECT_EQ(Decode(Deflated(SfsBlockEncoder::RawDeflate(big, Deflate::Dynamic))).result, -2);
    const Bytes small(1000, 'z');
    const Bytes stream = Deflated(SfsBlockEncoder::RawDeflate(small, Deflate::Fixed));
    EXPECT_EQ(Decode(stream, 999).result, -2);
    EXPECT_EQ(Decode(stream, 1000).result, 1000);
    EXPECT_EQ(Decode(SfsBlockEncoder::ZipPayload(0, small), 999).result, -2);
}

TEST(SfsZipDecode, MalformedStreamsFail) {
    struct Case {
        const char* what;
        Bytes stream;
    };
    std::vector<Case> cases;
    {
        // Stored block whose length and complement disagree.
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(0, 2);
        w.Align();
        w.Bits(3, 16);
        w.Bits(0xFFFC ^ 1, 16);
        w.Byte('a');
        w.Byte('b');
        w.Byte('c');
        cases.push_back({"bad stored complement", w.Bytes()});
    }
    {
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(3, 2);
        w.Bits(0, 16);
        cases.push_back({"reserved block type", w.Bytes()});
    }
    {
        // Fixed block: a match at the very start has no history.
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(1, 2);
        w.Code(0x01, 7); // length symbol 257: 3 bytes
        w.Code(0x00, 5); // distance 1
        w.Code(0x00, 7); // end of block
        cases.push_back({"distance beyond the output", w.Bytes()});
    }
    {
        // Fixed block using literal/length symbol 286, which deflate does not define.
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(1, 2);
        w.Code(0xC6, 8);
        w.Code(0x00, 7);
        cases.push_back({"length symbol 286", w.Bytes()});
    }
    {
        // Fixed block: literal 'a', then length 3 with distance symbol 30.
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(1, 2);
        w.Code(0x30 + 'a', 8);
        w.Code(0x01, 7);
        w.Code(30, 5);
        w.Code(0x00, 7);
        cases.push_back({"distance symbol 30", w.Bytes()});
    }
    {
        // Dynamic block whose code-length code is over-subscribed (three codes of 1 bit).
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(2, 2);
        w.Bits(0, 5);
        w.Bits(0, 5);
        w.Bits(0, 4); // four code-length codes: for 16, 17, 18 and 0
        w.Bits(1, 3);
        w.Bits(1, 3);
        w.Bits(1, 3);
        w.Bits(0, 3);
        for (int i = 0; i < 8; ++i) {
            w.Bits(0, 8);
        }
        cases.push_back({"over-subscribed code lengths", w.Bytes()});
    }
    {
        // Dynamic block whose repeat code 16 comes first, with nothing to repeat.
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(2, 2);
        w.Bits(0, 5);
        w.Bits(0, 5);
        w.Bits(0, 4);
        w.Bits(1, 3); // symbol 16: 1 bit
        w.Bits(0, 3);
        w.Bits(0, 3);
        w.Bits(1, 3); // symbol 0: 1 bit
        w.Code(1, 1); // 16 (codes: 0 -> symbol 0, 1 -> symbol 16)
        w.Bits(0, 2);
        for (int i = 0; i < 8; ++i) {
            w.Bits(0, 8);
        }
        cases.push_back({"repeat without a previous length", w.Bytes()});
    }
    {
        // Dynamic block with lengths for the end-of-block code missing.
        SfsBitWriter w;
        w.Bits(1, 1);
        w.Bits(2, 2);
        w.Bits(0, 5);
        w.Bits(0, 5);
        w.Bits(0, 4);
        w.Bits(0, 3);
        w.Bits(1, 3); // symbol 17
        w.Bits(1, 3); // symbol 18
        w.Bits(0, 3);
        // 258 zero lengths: 18 (138 zeros) twice would be too many; 138 + 120.
        w.Code(1, 1);
        w.Bits(138 - 11, 7);
        w.Code(1, 1);
        w.Bits(120 - 11, 7);
        for (int i = 0; i < 8; ++i) {
            w.Bits(0, 8);
        }
        cases.push_back({"no end-of-block code", w.Bytes()});
    }
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(Deflated(c.stream)).result, -2) << c.what;
    }
}

// Writes a dynamic block header with 288 literal/length and 32 distance codes: 224
// codes of 8 bits and 64 of 9, and 32 distance codes of 5 bits.
void WriteWideDynamicHeader(SfsBitWriter& w) {
    w.Bits(1, 1);
    w.Bits(2, 2);
    w.Bits(31, 5); // 288 literal/length codes
    w.Bits(31, 5); // 32 distance codes
    w.Bits(6, 4);  // ten code-length codes: 16 17 18 0 8 7 9 6 10 5
    const unsigned codeLenLengths[10] = {0, 0, 0, 0, 1, 0, 2, 0, 0, 2};
    for (unsigned len : codeLenLengths) {
        w.Bits(len, 3);
    }
    // Code-length codes: 8 -> "0", 5 -> "10", 9 -> "11".
    for (int s = 0; s < 288; ++s) {
        if (s < 224) {
            w.Code(0, 1);
        } else {
            w.Code(3, 2);
        }
    }
    for (int s = 0; s < 32; ++s) {
        w.Code(2, 2);
    }
}

TEST(SfsZipDecode, DynamicBlockWith288And32CodesIsAccepted) {
    SfsBitWriter w;
    WriteWideDynamicHeader(w);
    w.Code('A', 8);             // literal 'A'
    w.Code('B', 8);             // literal 'B'
    w.Code(257 - 224 + 448, 9); // length 3
    w.Code(1, 5);               // distance 2
    w.Code(256 - 224 + 448, 9); // end of block
    const Decoded d = Decode(Deflated(w.Bytes()));
    EXPECT_EQ(d.result, 5);
    EXPECT_EQ(d.bytes, (Bytes{'A', 'B', 'A', 'B', 'A'}));
}

TEST(SfsZipDecode, SeveralBlocksUpToTheFinalOne) {
    // A stored block, then a final fixed block that refers back into the stored one.
    SfsBitWriter w;
    w.Bits(0, 1);
    w.Bits(0, 2);
    w.Align();
    w.Bits(4, 16);
    w.Bits(0xFFFF ^ 4, 16);
    for (char c : {'w', 'x', 'y', 'z'}) {
        w.Byte(static_cast<std::uint8_t>(c));
    }
    w.Bits(1, 1);
    w.Bits(1, 2);
    w.Code(0x02, 7); // length 4
    w.Code(0x03, 5); // distance 4
    w.Code(0x00, 7);
    w.Byte(0x99); // bytes after the final block are not read
    const Decoded d = Decode(Deflated(w.Bytes()));
    EXPECT_EQ(d.result, 8);
    EXPECT_EQ(d.bytes, (Bytes{'w', 'x', 'y', 'z', 'w', 'x', 'y', 'z'}));
}

} // namespace
