#include "mapdata/index/ScrambleBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(ScrambleBuffer, TwiceWithTheSameSeedRestoresTheBuffer) {
    std::vector<std::uint8_t> original(1000);
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<std::uint8_t> buffer = original;
    ScrambleBuffer(buffer.data(), buffer.size(), 12345);
    EXPECT_NE(buffer, original);
    ScrambleBuffer(buffer.data(), buffer.size(), 12345);
    EXPECT_EQ(buffer, original);
}

TEST(ScrambleBuffer, FirstWordTakesTheStateAfterOneStep) {
    std::uint8_t buffer[6] = {0, 0, 0, 0, 0xAB, 0xCD};
    ScrambleBuffer(buffer, sizeof buffer, 7);
    std::uint32_t word;
    std::memcpy(&word, buffer, 4);
    EXPECT_EQ(word, 7u * IndexScramble::kMultiplier + IndexScramble::kIncrement);
    EXPECT_EQ(buffer[4], 0xAB); // the bytes after the last whole word stay
    EXPECT_EQ(buffer[5], 0xCD);

    std::uint8_t small[3] = {1, 2, 3};
    ScrambleBuffer(small, sizeof small, 7);
    EXPECT_EQ(small[0], 1);
    EXPECT_EQ(small[1], 2);
    EXPECT_EQ(small[2], 3);
}

TEST(ScrambleBuffer, PagesWithTheSameContentDifferByTheirSeed) {
    std::vector<std::uint8_t> page1(64, 0x55);
    std::vector<std::uint8_t> page2(64, 0x55);
    ScrambleBuffer(page1.data(), page1.size(), IndexScramble::PageSeed(1));
    ScrambleBuffer(page2.data(), page2.size(), IndexScramble::PageSeed(2));
    EXPECT_NE(page1, page2);
    EXPECT_EQ(IndexScramble::PageSeed(1), 0u);
    EXPECT_EQ(IndexScramble::PageSeed(0), 0xFFFFFFFFu);
}

} // namespace
