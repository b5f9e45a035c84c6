#include "extcomp/egml/comps/egml/code/PolylineBatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the map renderer's drawing context: records every batch it is handed.
struct RecordingTarget : PolylineBatchTarget {
    struct Batch {
        std::uint16_t penId;
        std::uint32_t pen;
        std::uint16_t styleBits;
        std::vector<eGML_Vector2> points;
    };
    bool styleBits = true;
    std::vector<Batch> batches;

    bool HasStyleBits() override { return styleBits; }
    void DrawPolylineBatch(std::uint16_t penId, std::uint32_t pen, std::uint16_t bits,
                           PolylineBatcher& batcher) override {
        batches.push_back({penId, pen, bits, batcher.points});
    }
};

// Appends a polyline the way the renderer does: all points for a new batch, all but the
// shared first one when it joins.
bool Append(PolylineBatcher& b, RecordingTarget& t, std::uint16_t style, std::uint16_t id,
            const std::vector<eGML_Vector2>& line) {
    const bool joined =
        b.Add(t, &style, static_cast<std::uint32_t>(line.size()), id, line[0].x, line[0].y);
    b.points.insert(b.points.end(), line.begin() + (joined ? 1 : 0), line.end());
    return joined;
}

TEST(PolylineBatcherTest, JoinsPolylinesThatContinueTheBatch) {
    RecordingTarget target;
    PolylineBatcher batcher;
    EXPECT_GE(batcher.points.capacity(), PolylineBatcher::Limit);
    const std::uint16_t style = (5 << 2) | 1;
    EXPECT_FALSE(Append(batcher, target, style, 7, {{0, 0}, {10, 0}}));
    EXPECT_TRUE(Append(batcher, target, style, 7, {{10, 0}, {10, 10}, {20, 10}}));
    EXPECT_EQ(batcher.points.size(), 4u);
    // Another start point, another pen id and other style bits each start a new batch.
    struct Case {
        std::uint16_t style;
        std::uint16_t id;
        bool fromLastPoint;
    };
    const Case breaks[] = {{style, 7, false}, {style, 8, true}, {(5 << 2) | 2, 8, true}};
    for (const Case& c : breaks) {
        const eGML_Vector2 start = c.fromLastPoint ? batcher.points.back() : eGML_Vector2{99, 99};
        EXPECT_FALSE(Append(batcher, target, c.style, c.id, {start, {start.x + 1, 0}}));
    }
    ASSERT_EQ(target.batches.size(), 3u);
    EXPECT_EQ(target.batches[0].penId, 7);
    EXPECT_EQ(target.batches[0].pen, 5u);
    EXPECT_EQ(target.batches[0].styleBits, 1);
    EXPECT_EQ(target.batches[0].points.size(), 4u);
    EXPECT_EQ(target.batches[2].styleBits, 1);
    EXPECT_EQ(batcher.styleBits, 2);
    EXPECT_EQ(batcher.penId, 8);
}

TEST(PolylineBatcherTest, FlushesBeforeTheLimit) {
    RecordingTarget target;
    PolylineBatcher batcher;
    const std::uint16_t style = 3 << 2;
    std::vector<eGML_Vector2> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back({i, 0});
    EXPECT_FALSE(Append(batcher, target, style, 1, first));
    // 30 more points would reach 1030: the batch is drawn first.
    std::vector<eGML_Vector2> next;
    for (int i = 999; i < 1029; ++i)
        next.push_back({i, 0});
    EXPECT_FALSE(Append(batcher, target, style, 1, next));
    ASSERT_EQ(target.batches.size(), 1u);
    EXPECT_EQ(target.batches[0].points.size(), 1000u);
    EXPECT_EQ(batcher.points.size(), 30u);
    // 23 more stay below 1024 and join.
    std::vector<eGML_Vector2> small;
    for (int i = 1028; i < 1051; ++i)
        small.push_back({i, 0});
    EXPECT_TRUE(Append(batcher, target, style, 1, small));
}

TEST(PolylineBatcherTest, SinglePointsAreDroppedAndStyleBitsNeedTheStyleSet) {
    RecordingTarget target;
    target.styleBits = false;
    PolylineBatcher batcher;
    EXPECT_FALSE(Append(batcher, target, (2 << 2) | 3, 4, {{5, 5}}));
    EXPECT_EQ(batcher.styleBits, 0);
    batcher.Flush(target, 2);
    EXPECT_TRUE(target.batches.empty());
    EXPECT_TRUE(batcher.points.empty());
}

} // namespace
