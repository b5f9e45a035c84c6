#include "framework/core/RefCntPtr.h"

#include "framework/core/MTModel.h"
#include "framework/core/STModel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts destructions through a virtual destructor.
class Counted {
public:
    explicit Counted(std::atomic<int>* destroyed) : destroyed_(destroyed) {}
    virtual ~Counted() { ++*destroyed_; }

private:
    std::atomic<int>* destroyed_;
};

class DerivedCounted : public Counted {
public:
    DerivedCounted(std::atomic<int>* destroyed, std::atomic<int>* derivedDestroyed)
        : Counted(destroyed), derivedDestroyed_(derivedDestroyed) {}
    ~DerivedCounted() override { ++*derivedDestroyed_; }

private:
    std::atomic<int>* derivedDestroyed_;
};

template <class Model> class RefCntPtrTest : public testing::Test {};
using Models = testing::Types<vexo::MTModel, vexo::STModel>;
TYPED_TEST_SUITE(RefCntPtrTest, Models);

TYPED_TEST(RefCntPtrTest, LastOfTwoCopiesDestroysOnce) {
    using Ptr = vexo::RefCntPtr<Counted, TypeParam>;
    std::atomic<int> destroyed = 0;
    auto* first = new Ptr(new Counted(&destroyed));
    EXPECT_EQ(first->useCount(), 1);
    auto* second = new Ptr(*first);
    EXPECT_EQ(first->rep(), second->rep());
    EXPECT_EQ(first->useCount(), 2);
    delete first;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(second->useCount(), 1);
    delete second;
    EXPECT_EQ(destroyed, 1);
}

TYPED_TEST(RefCntPtrTest, AssignmentReleasesOldAndSharesNew) {
    using Ptr = vexo::RefCntPtr<Counted, TypeParam>;
    std::atomic<int> destroyedA = 0;
    std::atomic<int> destroyedB = 0;
    Ptr a(new Counted(&destroyedA));
    Ptr b(new Counted(&destroyedB));
    Ptr c(b);

    a = b; // a's object loses its only reference
    EXPECT_EQ(destroyedA, 1);
    EXPECT_EQ(a.rep(), b.rep());
    EXPECT_EQ(b.useCount(), 3);

    a = c; // same record: nothing changes
    EXPECT_EQ(b.useCount(), 3);
    Ptr& alias = a;
    a = alias;
    EXPECT_EQ(b.useCount(), 3);

    Ptr empty;
    a = empty;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.useCount(), 2);
    empty = Ptr();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(destroyedB, 0);
}

template <class Model> struct Node {
    explicit Node(int* destroyed) : destroyed_(destroyed) {}
    ~Node() { ++*destroyed_; }
    vexo::RefCntPtr<Node, Model> next;
    int* destroyed_;
};

TYPED_TEST(RefCntPtrTest, AssigningFromInsideTheReleasedObjectIsSafe) {
    using NodePtr = vexo::RefCntPtr<Node<TypeParam>, TypeParam>;
    int destroyed = 0;
    NodePtr head(new Node<TypeParam>(&destroyed));
    head->next = NodePtr(new Node<TypeParam>(&destroyed));
    Node<TypeParam>* second = head->next.get();
    head = head->next; // the old head, owner of the source, is destroyed by this
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(head.get(), second);
    EXPECT_EQ(head.useCount(), 1);
}

TYPED_TEST(RefCntPtrTest, NullObjectGivesEmptyPointer) {
    vexo::RefCntPtr<Counted, TypeParam> ptr(nullptr);
    EXPECT_TRUE(ptr.IsEmpty());
    EXPECT_EQ(ptr.rep(), nullptr);
    EXPECT_EQ(ptr.get(), nullptr);
    vexo::RefCntPtr<Counted, TypeParam> copy(ptr);
    EXPECT_TRUE(copy.IsEmpty());
}

TYPED_TEST(RefCntPtrTest, DestroysThroughVirtualDestructor) {
    std::atomic<int> destroyed = 0;
    std::atomic<int> derivedDestroyed = 0;
    { vexo::RefCntPtr<Counted, TypeParam> ptr(new DerivedCounted(&destroyed, &derivedDestroyed)); }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(derivedDestroyed, 1);
}

RUVATO_THREADED_SUITE(RefCntPtrMTModelTest);

TEST(RefCntPtrMTModelTest, CopiesOnManyThreadsDestroyOnce) {
    using Ptr = vexo::RefCntPtr<Counted, vexo::MTModel>;
    std::atomic<int> destroyed = 0;
    Ptr shared(new Counted(&destroyed));
    std::vector<std::thread> threads;
    std::atomic<bool> go = false;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared, &go] {
            while (!go) {
                std::this_thread::yield();
            }
            for (int i = 0; i < 20000; ++i) {
                Ptr copy(shared);
                Ptr other;
                other = copy;
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(shared.useCount(), 1);
    EXPECT_EQ(destroyed, 0);

    // The last references dropped on several threads at once: exactly one destroys.
    std::vector<Ptr*> copies;
    for (int t = 0; t < 8; ++t) {
        copies.push_back(new Ptr(shared));
    }
    shared.release();
    threads.clear();
    go = false;
    for (Ptr* copy : copies) {
        threads.emplace_back([copy, &go] {
            while (!go) {
                std::this_thread::yield();
            }
            delete copy;
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(STModelTest, ZeroIsReachedWhenOldValueIsOne) {
    LONG count = 2;
    EXPECT_FALSE(vexo::STModel::DecrementToZero(count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(vexo::STModel::DecrementToZero(count));
    EXPECT_EQ(count, 0);
    vexo::STModel::Increment(count);
    EXPECT_EQ(count, 1);
}

} // namespace
