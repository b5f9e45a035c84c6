#include "framework/core/detail/CountPool.h"

#include "framework/core/MTModel.h"
#include "framework/core/SharedPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lengths of the runs of consecutive cell addresses, in the order handed out.
std::vector<int> RunLengths(const std::vector<CountCell*>& cells) {
    std::vector<int> runs;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && cells[i] == cells[i - 1] + 1) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    return runs;
}

TEST(CountPoolTest, BlocksGrowNineCellsBeyondThoseInUse) {
    static CountPool pool;
    std::vector<CountCell*> cells;
    std::vector<int> blocksAfter;
    for (int i = 0; i < 64; ++i) {
        cells.push_back(pool.Allocate());
        blocksAfter.push_back(pool.BlockCount());
    }
    EXPECT_EQ(cells[0], pool.FirstCell());
    EXPECT_EQ(pool.Live(), 64);
    // The pool's own cell, then blocks of 9, 18 and 36 cells.
    EXPECT_EQ(RunLengths(cells), (std::vector<int>{1, 9, 18, 36}));
    EXPECT_EQ(blocksAfter[0], 1); // the first allocation makes the 9-cell block
    EXPECT_EQ(blocksAfter[8], 1);
    EXPECT_EQ(blocksAfter[9], 2);  // the tenth makes the 18-cell block
    EXPECT_EQ(blocksAfter[27], 3); // then 36
    EXPECT_EQ(blocksAfter[63], 4); // then 72

    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(pool.Free(cells[i]), static_cast<LONG>(cells.size() - i - 1));
    }
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(pool.Live(), 0);

    // Reset: starts again from the pool's own cell and a block of 9.
    std::vector<CountCell*> again;
    for (int i = 0; i < 11; ++i) {
        again.push_back(pool.Allocate());
    }
    EXPECT_EQ(again[0], pool.FirstCell());
    EXPECT_EQ(RunLengths(again), (std::vector<int>{1, 9, 1}));
    EXPECT_EQ(pool.BlockCount(), 2);
    for (CountCell* cell : again) {
        pool.Free(cell);
    }
    EXPECT_EQ(pool.BlockCount(), 0);
}

TEST(CountPoolTest, FreedCellsAreReusedBeforeGrowing) {
    static CountPool pool;
    CountCell* a = pool.Allocate();
    CountCell* b = pool.Allocate();
    CountCell* c = pool.Allocate();
    EXPECT_EQ(pool.Free(b), 2);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.BlockCount(), 1);
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Free(c), 0);
    EXPECT_EQ(pool.BlockCount(), 0);
}

class Singleton {
public:
    explicit Singleton(int* destroyed) : destroyed_(destroyed) {}
    virtual ~Singleton() { ++*destroyed_; }

private:
    int* destroyed_;
};

template <class Model> class SharedPtrTest : public testing::Test {};
using Models = testing::Types<vexo::MTModel, vexo::STModel>;
TYPED_TEST_SUITE(SharedPtrTest, Models);

TYPED_TEST(SharedPtrTest, LastReleaseDestroysOnceAndReturnsCell) {
    using Ptr = SharedPtr<Singleton, TypeParam>;
    int destroyed = 0;
    auto* first = new Ptr(new Singleton(&destroyed));
    EXPECT_EQ(first->useCount(), 1);
    EXPECT_EQ(Ptr::Pool().Live(), 1);
    Ptr second;
    second = *first;
    EXPECT_EQ(second.useCount(), 2);
    Ptr third(second);
    EXPECT_EQ(third.useCount(), 3);

    third = *first; // same object: the count is not touched
    EXPECT_EQ(third.useCount(), 3);

    delete first;
    third.release();
    EXPECT_EQ(destroyed, 0);
    second.release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(Ptr::Pool().Live(), 0);
    EXPECT_EQ(Ptr::Pool().BlockCount(), 0);
}

TYPED_TEST(SharedPtrTest, NullObjectTakesNoCell) {
    using Ptr = SharedPtr<Singleton, TypeParam>;
    Ptr empty(nullptr);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(Ptr::Pool().Live(), 0);
    Ptr copy(empty);
    Ptr other;
    other = copy;
    EXPECT_EQ(Ptr::Pool().Live(), 0);
}

TYPED_TEST(SharedPtrTest, AssignmentReleasesPreviousObject) {
    using Ptr = SharedPtr<Singleton, TypeParam>;
    int destroyedA = 0;
    int destroyedB = 0;
    Ptr a(new Singleton(&destroyedA));
    Ptr b(new Singleton(&destroyedB));
    EXPECT_EQ(Ptr::Pool().Live(), 2);
    a = b;
    EXPECT_EQ(destroyedA, 1);
    EXPECT_EQ(Ptr::Pool().Live(), 1);
    EXPECT_EQ(b.useCount(), 2);
    a = Ptr();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.useCount(), 1);
}

} // namespace
