/*
 * Exercises a cache of GDI brushes that hands out shared references, evicts the least recently
 * used entries and keeps those a caller still holds. Real brushes serve for the tests of order and
 * lifetime; a traits type with a failure counter serves for those of creation and retry. Weak
 * pointers observe when a brush is deleted without keeping it alive. Messages sent to the debug
 * output are collected by the fixture, so failed attempts can be counted.
 */
#include "maprender/GdiObjectCache.h"

#include "maprender/BrushCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Brushes whose creation the test can make fail a number of times.
struct FlakyBrushTraits {
    using Key = COLORREF;
    using Less = std::less<COLORREF>;
    // Counts down by one with each failed creation, so a value of 2 makes the third attempt
    // succeed.
    static inline int failuresLeft = 0;
    // Failed attempts are not counted here.
    static inline int created = 0;
    static HGDIOBJ Create(const COLORREF& colour) {
        if (failuresLeft > 0) {
            --failuresLeft;
            return nullptr;
        }
        ++created;
        return CreateSolidBrush(colour);
    }
};

class GdiObjectCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are static and outlive a test, so each test has to start from zero.
        FlakyBrushTraits::failuresLeft = 0;
        FlakyBrushTraits::created = 0;
        platform::SetDebugOutputSink([this](const wchar_t* text) { debug.emplace_back(text); });
    }
    // The sink captures this fixture and must be removed before the fixture is destroyed.
    void TearDown() override { platform::SetDebugOutputSink({}); }

    std::vector<std::wstring> debug;
};

COLORREF Colour(int i) {
    return static_cast<COLORREF>(0x102030 + i);
}

TEST_F(GdiObjectCacheTest, SeventhColourEvictsTheFirstWhenNoneIsHeld) {
    GdiObjectCache<SolidBrushTraits> cache(BrushCache::Capacity);
    // Only a weak reference is kept: the returned reference ends with this statement, which leaves
    // the cache as the sole owner and the entry free to be evicted.
    std::weak_ptr<const GdiObjectHolder> first = cache.Get(Colour(0));
    for (int i = 1; i < 7; ++i)
        EXPECT_NE(cache.Get(Colour(i)), nullptr);
    EXPECT_EQ(cache.Count(), 6u);
    EXPECT_FALSE(cache.Contains(Colour(0)));
    EXPECT_TRUE(first.expired()); // the brush was deleted with its entry
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(cache.Contains(Colour(i))) << i;
}

TEST_F(GdiObjectCacheTest, UsedEntryMovesToTheFrontAndSurvivesEviction) {
    GdiObjectCache<SolidBrushTraits> cache(6);
    for (int i = 0; i < 6; ++i)
        cache.Get(Colour(i));
    // The order from newest to oldest is now 0, 5, 4, 3, 2, 1, so the next new colour pushes out
    // 1.
    cache.Get(Colour(0)); // now the most recently used
    cache.Get(Colour(6));
    EXPECT_TRUE(cache.Contains(Colour(0)));
    EXPECT_FALSE(cache.Contains(Colour(1)));
}

TEST_F(GdiObjectCacheTest, SameKeyTwiceGivesTheSameObjectCreatedOnce) {
    GdiObjectCache<FlakyBrushTraits> cache(6);
    const GdiObjectRef a = cache.Get(Colour(1));
    const GdiObjectRef b = cache.Get(Colour(1));
    cache.Get(Colour(2));
    const GdiObjectRef c = cache.Get(Colour(1)); // a map hit, not the front entry
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_NE(a->Get(), nullptr);
    // One creation each for colours 1 and 2; the repeated requests made none.
    EXPECT_EQ(FlakyBrushTraits::created, 2);
}

TEST_F(GdiObjectCacheTest, HeldEntrySurvivesFlushAndGoesWhenFreeLater) {
    GdiObjectCache<SolidBrushTraits> cache(6);
    GdiObjectRef held = cache.Get(Colour(1));
    cache.Get(Colour(2));
    cache.Flush();
    EXPECT_TRUE(cache.Contains(Colour(1)));
    EXPECT_FALSE(cache.Contains(Colour(2)));
    EXPECT_EQ(cache.Count(), 1u);
    // Flushing removes entries but leaves the limit alone.
    EXPECT_EQ(cache.Capacity(), 6u);

    std::weak_ptr<const GdiObjectHolder> watch = held;
    held.reset();
    EXPECT_FALSE(watch.expired()); // the cache still holds it
    cache.Flush();
    EXPECT_FALSE(cache.Contains(Colour(1)));
    EXPECT_TRUE(watch.expired());
}

TEST_F(GdiObjectCacheTest, ObjectsHeldByCallersMayExceedTheCapacity) {
    // With a capacity of 2 and four held brushes nothing can be evicted, so the cache grows to 4
    // instead of failing.
    GdiObjectCache<SolidBrushTraits> cache(2);
    std::vector<GdiObjectRef> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(cache.Get(Colour(i)));
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_FALSE(cache.Trim());
    held.erase(held.begin()); // colour 0, the least recently used, becomes free
    // Trim does drop colour 0 here, but three held entries are still more than 2, so it reports
    // that the limit is not met.
    EXPECT_FALSE(cache.Trim());
    EXPECT_FALSE(cache.Contains(Colour(0)));
    held.clear();
    EXPECT_TRUE(cache.Trim());
    // Colour 1 is the oldest of the three left and goes; trimming stops at the capacity and does
    // not empty the cache.
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_TRUE(cache.Contains(Colour(3)));
    EXPECT_TRUE(cache.Contains(Colour(2)));
}

TEST_F(GdiObjectCacheTest, FailedCreationFlushesAndRetries) {
    GdiObjectCache<FlakyBrushTraits> cache(6);
    cache.Get(Colour(1));
    FlakyBrushTraits::failuresLeft = 2;
    const GdiObjectRef brush = cache.Get(Colour(2));
    ASSERT_NE(brush, nullptr);
    // One message for each of the two failed attempts.
    EXPECT_EQ(debug, (std::vector<std::wstring>{L"NO_MEMORY_IN_CACHE", L"NO_MEMORY_IN_CACHE"}));
    EXPECT_FALSE(cache.Contains(Colour(1))); // flushed to make room
    EXPECT_TRUE(cache.Contains(Colour(2)));
}

TEST_F(GdiObjectCacheTest, CreationThatKeepsFailingGivesUpWithNoObject) {
    GdiObjectCache<FlakyBrushTraits> cache(6);
    // Far more failures than the cache attempts, so the request has to end by its own limit.
    FlakyBrushTraits::failuresLeft = 1000000;
    EXPECT_EQ(cache.Get(Colour(3)), nullptr);
    EXPECT_EQ(debug.size(), GdiObjectCache<FlakyBrushTraits>::MaxCreateAttempts);
    // A failed creation must not leave an entry without an object behind.
    EXPECT_EQ(cache.Count(), 0u);
    // The cache stays usable once creation works again.
    FlakyBrushTraits::failuresLeft = 0;
    EXPECT_NE(cache.Get(Colour(3)), nullptr);
}

} // namespace
