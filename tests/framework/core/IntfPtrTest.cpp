#include "framework/core/IntfPtr.h"

#include "framework/core/MTModel.h"
#include "framework/core/STModel.h"

#include <gtest/gtest.h>

namespace {

class IShape {
public:
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};

class Square : public IShape {
public:
    explicit Square(int* destroyed) : destroyed_(destroyed) {}
    ~Square() override { ++*destroyed_; }
    int Corners() const override { return 4; }

private:
    int* destroyed_;
};

using SquarePtr = vexo::RefCntPtr<Square, vexo::STModel>;
using ShapeHandle = vexo::IntfPtr<IShape>;

TEST(IntfPtrTest, HolderKeepsImplementationAliveAfterOwnerDrops) {
    int destroyed = 0;
    SquarePtr owner(new Square(&destroyed));
    ShapeHandle handle(owner);
    ASSERT_FALSE(handle.IsEmpty());
    EXPECT_EQ(owner.useCount(), 2);
    EXPECT_EQ(handle->Corners(), 4);
    EXPECT_EQ(handle.get(), owner.get());

    owner.release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(handle->Corners(), 4);
    handle.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(IntfPtrTest, EmptyOwnerMakesNoHolder) {
    SquarePtr empty;
    ShapeHandle handle(empty);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(IntfPtrTest, AssignmentGivesOwnHolderOnSameRecord) {
    int destroyed = 0;
    SquarePtr owner(new Square(&destroyed));
    ShapeHandle source(owner);
    ShapeHandle target;
    target = source;
    ASSERT_FALSE(target.IsEmpty());
    EXPECT_NE(target.holder(), source.holder());
    EXPECT_EQ(target.get(), source.get());
    EXPECT_EQ(owner.useCount(), 3);

    ShapeHandle copy(target);
    EXPECT_NE(copy.holder(), target.holder());
    EXPECT_EQ(owner.useCount(), 4);
}

TEST(IntfPtrTest, AssigningEmptyDeletesHolder) {
    int destroyed = 0;
    SquarePtr owner(new Square(&destroyed));
    ShapeHandle handle(owner);
    ShapeHandle empty;
    handle = empty;
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(owner.useCount(), 1);
    owner.release();
    EXPECT_EQ(destroyed, 1);
}

TEST(IntfPtrTest, SelfAssignmentLeavesHandleUnchanged) {
    int destroyed = 0;
    SquarePtr owner(new Square(&destroyed));
    ShapeHandle handle(owner);
    owner.release();
    vexo::IntfHolder<IShape>* holder = handle.holder();

    ShapeHandle& alias = handle;
    handle = alias;
    EXPECT_EQ(handle.holder(), holder);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(handle->Corners(), 4);
}

TEST(IntfPtrTest, InterlockedImplementationCountsThroughHolder) {
    int destroyed = 0;
    vexo::RefCntPtr<Square, vexo::MTModel> owner(new Square(&destroyed));
    vexo::IntfHolder<IShape>* holder = vexo::MakeIntfHolder<IShape>(owner);
    ASSERT_NE(holder, nullptr);
    vexo::IntfHolder<IShape>* clone = holder->clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(owner.useCount(), 3);
    delete holder;
    owner.release();
    EXPECT_EQ(destroyed, 0);
    delete clone;
    EXPECT_EQ(destroyed, 1);
}

} // namespace
