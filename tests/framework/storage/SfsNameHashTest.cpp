#include "framework/storage/SfsNameHash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SfsNameHash, KnownNamesGiveTheirVectors) {
    struct Case {
        const char* name;
        std::uint32_t word1;
        std::uint32_t word2;
    };
    const Case cases[] = {
        {"ABC", 0x00414243, 0x00414243},
        {"MAPINFO.TXT", 0x2780E126, 0xF8108980},
        {"A", 0x00000041, 0x00000041},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t w1 = 0xDEADBEEF;
        std::uint32_t w2 = 0xDEADBEEF;
        SfsNameHash(c.name, w1, w2);
        EXPECT_EQ(w1, c.word1) << (c.name ? c.name : "(null)");
        EXPECT_EQ(w2, c.word2) << (c.name ? c.name : "(null)");
    }
}

TEST(SfsNameHash, BytesFormContinuesFromTheGivenWords) {
    const char* name = "MAPS\\LEVEL0.RID";
    std::uint32_t whole1;
    std::uint32_t whole2;
    SfsNameHash(name, whole1, whole2);

    std::uint32_t w1 = 0;
    std::uint32_t w2 = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name);
    SfsNameHashBytes(bytes, 5, w1, w2);
    SfsNameHashBytes(bytes + 5, static_cast<std::int32_t>(std::strlen(name)) - 5, w1, w2);
    EXPECT_EQ(w1, whole1);
    EXPECT_EQ(w2, whole2);
    EXPECT_NE(whole1, whole2); // the two registers use different tables
}

TEST(SfsNameHash, BytesFormLeavesWordsForNoInput) {
    const std::uint8_t byte = 'X';
    std::uint32_t w1 = 0x12345678;
    std::uint32_t w2 = 0x9ABCDEF0;
    SfsNameHashBytes(&byte, 0, w1, w2);
    SfsNameHashBytes(&byte, -3, w1, w2);
    SfsNameHashBytes(nullptr, 4, w1, w2);
    EXPECT_EQ(w1, 0x12345678u);
    EXPECT_EQ(w2, 0x9ABCDEF0u);
}

TEST(SfsNameHash, CaseAndSeparatorsAreHashedAsGiven) {
    std::uint32_t upper1, upper2, lower1, lower2, slash1, slash2;
    SfsNameHash("DIR\\FILE.TXT", upper1, upper2);
    SfsNameHash("dir\\file.txt", lower1, lower2);
    SfsNameHash("DIR/FILE.TXT", slash1, slash2);
    EXPECT_NE(upper1, lower1);
    EXPECT_NE(upper1, slash1);
}

} // namespace
