#include "routing/RecordRef.h"

#include "routing/CachedPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

TEST(RecordRefTest, InMemorySamePageBytesReachTheRecordsOfTheSamePage) {
    // Two pages of 64 bytes held in one block; a record of the second page at offset 8.
    std::vector<std::uint8_t> block(128);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(i);
    }
    const RecordRef record(block.data() + 64 + 8, 64 - 8);
    std::uint32_t available = 0;
    const std::uint8_t* bytes = record.InMemorySamePageBytes(8, 40, 4, available);
    ASSERT_EQ(bytes, block.data() + 64 + 40);
    EXPECT_EQ(available, 24u);
    EXPECT_EQ(*bytes, 104);
    // Records before the own one are reached as well.
    bytes = record.InMemorySamePageBytes(8, 0, 4, available);
    EXPECT_EQ(bytes, block.data() + 64);
    EXPECT_EQ(available, 64u);
    // A header that does not fit before the page's end has no bytes.
    available = 7;
    EXPECT_EQ(record.InMemorySamePageBytes(8, 61, 4, available), nullptr);
    EXPECT_EQ(available, 7u);
    EXPECT_NE(record.InMemorySamePageBytes(8, 60, 4, available), nullptr);
    EXPECT_EQ(available, 4u);
    // Neither an empty reference nor one that pins a cache page answers.
    EXPECT_EQ(RecordRef().InMemorySamePageBytes(0, 0, 4, available), nullptr);
    const RecordRef paged(std::make_shared<CachedPage>(64), 8);
    EXPECT_EQ(paged.InMemorySamePageBytes(8, 40, 4, available), nullptr);
}
