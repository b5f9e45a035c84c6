#include "routing/SearchQueue.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

QueueEntry Entry(std::uint32_t number, float cost) {
    QueueEntry entry;
    entry.crossingNumber = number;
    entry.cost = cost;
    return entry;
}

// Every queued entry sits where its heap index says, and no child costs less than its parent.
void ExpectHeap(const SearchQueue& queue, const std::vector<std::uint32_t>& ids) {
    for (std::uint32_t id : ids) {
        const QueueEntry& e = queue.Entry(id);
        if (e.heapIndex == 0) {
            continue;
        }
        ASSERT_LE(e.heapIndex, queue.Count());
        for (std::uint32_t other : ids) {
            const QueueEntry& o = queue.Entry(other);
            if (o.heapIndex != 0 && o.heapIndex / 2 == e.heapIndex && o.heapIndex > 1) {
                ASSERT_GE(o.cost, e.cost);
            }
        }
    }
}

} // namespace

TEST(SearchQueueTest, EqualCostsLeaveInTheOrderTheyCame) {
    SearchQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push(Entry(1, 5));
    queue.Push(Entry(2, 3));
    queue.Push(Entry(3, 3));
    EXPECT_EQ(queue.Count(), 3u);
    EXPECT_EQ(queue.PopMin().crossingNumber, 2u);
    EXPECT_EQ(queue.PopMin().crossingNumber, 3u);
    const QueueEntry last = queue.PopMin();
    EXPECT_EQ(last.crossingNumber, 1u);
    EXPECT_EQ(last.cost, 5.0f);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.PopMin().heapIndex, 0u); // empty: nothing is read
}

TEST(SearchQueueTest, TheLeftOfTwoEqualChildrenMovesUp) {
    SearchQueue queue;
    queue.Push(Entry(1, 1));
    const std::uint32_t left = queue.Push(Entry(2, 2));
    const std::uint32_t right = queue.Push(Entry(3, 2));
    queue.Push(Entry(4, 5));
    ASSERT_EQ(queue.Entry(left).heapIndex, 2u);
    ASSERT_EQ(queue.Entry(right).heapIndex, 3u);
    EXPECT_EQ(queue.PopMin().crossingNumber, 1u);
    EXPECT_EQ(queue.Entry(left).heapIndex, 1u);
    EXPECT_EQ(queue.Entry(right).heapIndex, 3u);
}

TEST(SearchQueueTest, DecreaseKeyMovesTheEntryUp) {
    SearchQueue queue;
    queue.Push(Entry(1, 10));
    queue.Push(Entry(2, 20));
    const std::uint32_t id = queue.Push(Entry(3, 30));
    queue.Entry(id).cost = 5;
    queue.DecreaseKey(queue.Entry(id).heapIndex);
    EXPECT_EQ(queue.Entry(id).heapIndex, 1u);
    queue.DecreaseKey(0);  // outside the heap: ignored
    queue.DecreaseKey(99); // likewise
    EXPECT_EQ(queue.PopMin().crossingNumber, 3u);
    EXPECT_EQ(queue.PopMin().crossingNumber, 1u);
    EXPECT_EQ(queue.PopMin().crossingNumber, 2u);
}

TEST(SearchQueueTest, RandomPushesDecreasesAndPopsMatchASortedList) {
    std::mt19937 random(27);
    for (int round = 0; round < 20; ++round) {
        SearchQueue queue(300);
        std::multimap<float, std::uint32_t> expected; // cost -> crossing
        std::map<std::uint32_t, std::uint32_t> idOf;  // crossing -> queue id
        std::vector<std::uint32_t> ids;
        std::uint32_t next = 0;
        float lastPopped = -std::numeric_limits<float>::infinity();
        for (int step = 0; step < 2000; ++step) {
            const int action = static_cast<int>(random() % 4);
            if (action <= 1 && !queue.IsFull()) {
                const float cost = static_cast<float>(random() % 50);
                const std::uint32_t id = queue.Push(Entry(next, cost));
                ASSERT_NE(id, 0u);
                ids.push_back(id);
                expected.emplace(cost, next);
                idOf[next++] = id;
                lastPopped = -std::numeric_limits<float>::infinity(); // a new entry may cost less
                                                                      // than the last popped one
            } else if (action == 2 && !expected.empty()) {
                auto it = std::next(expected.begin(), random() % expected.size());
                const std::uint32_t crossing = it->second;
                const float lower = it->first - static_cast<float>(random() % 10);
                expected.erase(it);
                expected.emplace(lower, crossing);
                QueueEntry& entry = queue.Entry(idOf[crossing]);
                ASSERT_EQ(entry.crossingNumber, crossing);
                entry.cost = lower;
                queue.DecreaseKey(entry.heapIndex);
                lastPopped = -std::numeric_limits<float>::infinity();
            } else if (!queue.IsEmpty()) {
                const QueueEntry top = queue.PopMin();
                ASSERT_FALSE(expected.empty());
                EXPECT_EQ(top.cost, expected.begin()->first);
                EXPECT_GE(top.cost, lastPopped);
                lastPopped = top.cost;
                auto range = expected.equal_range(top.cost);
                bool found = false;
                for (auto it = range.first; it != range.second; ++it) {
                    if (it->second == top.crossingNumber) {
                        expected.erase(it);
                        found = true;
                        break;
                    }
                }
                ASSERT_TRUE(found) << top.crossingNumber;
                idOf.erase(top.crossingNumber);
            }
            ASSERT_EQ(queue.Count(), expected.size());
        }
        std::vector<std::uint32_t> live;
        for (const auto& [crossing, id] : idOf) {
            live.push_back(id);
        }
        ExpectHeap(queue, live);
    }
}

TEST(SearchQueueTest, AFullQueueRefusesThePushAndKeepsItsEntries) {
    SearchQueue queue;
    ASSERT_EQ(queue.Capacity(), 4000u);
    for (std::uint32_t i = 0; i < 4000; ++i) {
        ASSERT_NE(queue.Push(Entry(i, static_cast<float>(4000 - i))), 0u) << i;
    }
    EXPECT_TRUE(queue.IsFull());
    EXPECT_EQ(queue.Push(Entry(9999, 0.5f)), 0u);
    EXPECT_EQ(queue.Count(), 4000u);
    EXPECT_EQ(queue.PopMin().crossingNumber, 3999u); // the refused entry never went in
    EXPECT_NE(queue.Push(Entry(9999, 0.5f)), 0u);    // a freed slot takes a new one
    EXPECT_EQ(queue.PopMin().crossingNumber, 9999u);

    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    for (std::uint32_t i = 0; i < 4000; ++i) {
        ASSERT_NE(queue.Push(Entry(i, 1.0f)), 0u) << i;
    }
    EXPECT_EQ(queue.Push(Entry(1, 1.0f)), 0u);
}

// A goal-directed run orders by cost plus bound; the entry keeps its cost as it was.
TEST(SearchQueueTest, EntriesLeaveByCostPlusBound) {
    SearchQueue queue;
    QueueEntry near = Entry(1, 10.0f);
    near.bound = 2.0f;
    QueueEntry far = Entry(2, 5.0f);
    far.bound = 9.0f;
    QueueEntry plain = Entry(3, 11.0f);
    queue.Push(far);
    queue.Push(plain);
    const std::uint32_t id = queue.Push(near);
    // Lowering the cost keeps the bound: 8 + 2 now comes first.
    queue.Entry(id).cost = 8.0f;
    queue.DecreaseKey(queue.Entry(id).heapIndex);
    const QueueEntry first = queue.PopMin();
    EXPECT_EQ(first.crossingNumber, 1u);
    EXPECT_EQ(first.cost, 8.0f);
    EXPECT_EQ(queue.PopMin().crossingNumber, 3u);
    EXPECT_EQ(queue.PopMin().crossingNumber, 2u);
}
