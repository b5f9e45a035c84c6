#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

struct PrimitiveDeleter {
    void operator()(eGML_Primitive* p) const { p->Release(); }
};
using PrimitivePtr = std::unique_ptr<eGML_Primitive, PrimitiveDeleter>;

PrimitivePtr Make(Screen565& s, std::uint32_t flags, std::uint32_t count) {
    return PrimitivePtr(s.screen->CreatePrimitive(flags, count));
}

TEST(EgmlPrimitiveTest, SizesFollowTheVertexFlags) {
    Screen565 s(4, 4);
    struct Case {
        std::uint32_t flags;
        std::uint32_t vertexSize;
        std::uint32_t attributeSize;
    };
    const Case cases[] = {
        {1, 8, 0},           {3, 12, 0},           {1 + 64, 4, 0},
        {3 + 64, 6, 0},      {1 + 4, 8, 4},        {1 + 16, 8, 8},
        {1 + 4 + 16, 8, 12}, {1 + 16 + 32, 8, 20}, {1 + 4 + 16 + 32, 8, 20},
        {1 + 32, 8, 0},      {1 + 4 + 32, 8, 0},
    };
    for (const Case& c : cases) {
        PrimitivePtr p = Make(s, c.flags, 4);
        ASSERT_TRUE(p) << c.flags;
        EXPECT_EQ(p->VertexSize(), c.vertexSize) << c.flags;
        EXPECT_EQ(p->elementSize[eGML_Primitive::Attributes], c.attributeSize) << c.flags;
        EXPECT_EQ(p->arrays[eGML_Primitive::Attributes] != nullptr, c.attributeSize != 0);
        EXPECT_EQ(p->capacity[eGML_Primitive::Coordinates], 4u);
        EXPECT_EQ(p->state, 0u);
    }
    // A type-2 array with flag 8.
    PrimitivePtr extra = Make(s, 1 + 8, 3);
    EXPECT_NE(extra->arrays[eGML_Primitive::Extra], nullptr);
    // Attributes cannot be allocated without attribute flags.
    PrimitivePtr bare = Make(s, 1, 3);
    EXPECT_FALSE(bare->AllocateArray(eGML_Primitive::Attributes, 3));
}

TEST(EgmlPrimitiveTest, IndexAndColourArrays) {
    Screen565 s(4, 4);
    PrimitivePtr p = Make(s, 1, 5);
    struct Case {
        std::uint32_t flags;
        std::uint32_t entrySize;
        std::uint32_t room;
    };
    const Case cases[] = {{32, 6, 10}, {64, 4, 10}, {128, 2, 12}, {256, 2, 12}, {0, 2, 10}};
    for (const Case& c : cases) {
        PrimitivePtr q = Make(s, 1, 5);
        ASSERT_TRUE(q->AllocateArray(eGML_Primitive::Indices, 10, c.flags));
        EXPECT_EQ(q->elementSize[eGML_Primitive::Indices], c.entrySize) << c.flags;
        EXPECT_EQ(q->capacity[eGML_Primitive::Indices], c.room) << c.flags;
        EXPECT_EQ(q->GetCount(eGML_Primitive::Indices), 10);
        EXPECT_EQ(q->IndexFormat(), c.flags);
        // Writing the whole room is inside the block (checked by the address sanitizer).
        std::memset(q->Lock(eGML_Primitive::Indices, 0), 1, c.room * c.entrySize);
        q->Unlock(eGML_Primitive::Indices);
    }
    ASSERT_TRUE(p->AllocateArray(eGML_Primitive::ElementColours, 3));
    EXPECT_TRUE(p->state & eGML_Primitive::StateElementColours);
    EXPECT_TRUE(
        p->HasArray(eGML_Primitive::ElementColours, 3, eGML_Primitive::StateElementColours));
    EXPECT_FALSE(p->HasArray(eGML_Primitive::ElementColours, 4));
    EXPECT_FALSE(p->HasArray(eGML_Primitive::Indices, 0));
}

TEST(EgmlPrimitiveTest, EveryPerVertexArrayKeepsItsOwnCapacity) {
    Screen565 s(4, 4);
    PrimitivePtr p = Make(s, 1 + 4, 5);
    std::uint8_t* coordinates = p->arrays[eGML_Primitive::Coordinates];
    ASSERT_TRUE(p->AllocateArray(eGML_Primitive::Coordinates, 3));
    EXPECT_EQ(p->arrays[eGML_Primitive::Coordinates], coordinates);
    EXPECT_EQ(p->vertexCount, 3);
    ASSERT_TRUE(p->AllocateArray(eGML_Primitive::Coordinates, 9));
    EXPECT_EQ(p->capacity[eGML_Primitive::Coordinates], 9u);
    EXPECT_EQ(p->vertexCount, 9);
    // Growing the attributes past the coordinates, then asking for that many coordinates,
    // grows the coordinate array too instead of keeping a smaller one.
    PrimitivePtr q = Make(s, 1 + 4, 5);
    ASSERT_TRUE(q->AllocateArray(eGML_Primitive::Attributes, 20));
    ASSERT_TRUE(q->AllocateArray(eGML_Primitive::Coordinates, 12));
    EXPECT_GE(q->capacity[eGML_Primitive::Coordinates], 12u);
    std::memset(q->Lock(eGML_Primitive::Coordinates, 0), 0, 12 * 8);
    q->Unlock(eGML_Primitive::Coordinates);
}

TEST(EgmlPrimitiveTest, LockStatesAndIllegalTypes) {
    Screen565 s(4, 4);
    PrimitivePtr p = Make(s, 1, 4);
    p->Lock(eGML_Primitive::Coordinates, 1);
    EXPECT_EQ(p->Unlock(eGML_Primitive::Coordinates), 1u);
    EXPECT_EQ(p->state, 0u);
    p->Lock(eGML_Primitive::Coordinates, 0);
    EXPECT_EQ(p->state, eGML_Primitive::StateWriting);
    p->Lock(eGML_Primitive::Coordinates, 0);
    EXPECT_EQ(p->Unlock(eGML_Primitive::Coordinates), 2u);
    EXPECT_EQ(p->Unlock(eGML_Primitive::Coordinates), 1u);
    EXPECT_EQ(p->state, eGML_Primitive::StateComplete);

    ReportCapture capture;
    // A type beyond the tables is refused instead of indexing past them.
    EXPECT_EQ(p->Lock(7, 0), nullptr);
    EXPECT_FALSE(p->AllocateArray(-1, 3));
    EXPECT_EQ(p->GetArray(9), nullptr);
    EXPECT_EQ(p->lockCount, 0u);
    EXPECT_TRUE(capture.Contains("egml_primitive("));
    EXPECT_TRUE(capture.Contains("Assert: Illegal type 7"));
    EXPECT_TRUE(capture.Contains("Assert: Illegal type -1"));

    // Texture coordinates follow the colour in the attribute record.
    PrimitivePtr textured = Make(s, 1 + 4 + 16, 2);
    EXPECT_EQ(static_cast<std::uint8_t*>(textured->GetArray(eGML_Primitive::Attributes, 16)),
              textured->arrays[eGML_Primitive::Attributes] + 4);
    capture.lines.clear();
    PrimitivePtr plain = Make(s, 1 + 4, 2);
    plain->GetArray(eGML_Primitive::Attributes, 16);
    EXPECT_TRUE(capture.Contains("Buffer not available"));

    // Destroying a locked primitive is reported.
    capture.lines.clear();
    PrimitivePtr locked = Make(s, 1, 2);
    locked->Lock(eGML_Primitive::Coordinates, 0);
    locked.reset();
    EXPECT_TRUE(capture.Contains("locked buffer destroyed (lockcount=1)"));
}

TEST(EgmlPrimitiveTest, SharedArraysStayTheSourcesAndDropWithIt) {
    Screen565 s(4, 4);
    ReportCapture capture;
    PrimitivePtr source = Make(s, 1 + 4, 4);
    PrimitivePtr sharer = Make(s, 1, 4);
    PrimitivePtr other = Make(s, 1, 2);
    ASSERT_TRUE(source->AllocateArray(eGML_Primitive::Indices, 6, eGML_Primitive::IndexPairs));
    ASSERT_TRUE(sharer->ShareArray(eGML_Primitive::Indices, *source));
    ASSERT_TRUE(sharer->ShareArray(eGML_Primitive::Attributes, *source));
    EXPECT_EQ(sharer->arrays[eGML_Primitive::Indices], source->arrays[eGML_Primitive::Indices]);
    EXPECT_EQ(sharer->GetCount(eGML_Primitive::Indices), 6);
    EXPECT_EQ(sharer->source, source.get());
    EXPECT_EQ(source->sharers, std::vector<eGML_Primitive*>{sharer.get()});
    // One source only, and never itself.
    EXPECT_FALSE(sharer->ShareArray(eGML_Primitive::Extra, *other));
    EXPECT_FALSE(other->ShareArray(eGML_Primitive::Indices, *other));
    ASSERT_TRUE(other->ShareArray(eGML_Primitive::Indices, *source));
    // A sharer destroyed first leaves the source's list.
    other.reset();
    EXPECT_EQ(source->sharers, std::vector<eGML_Primitive*>{sharer.get()});

    // Reallocating a shared array gives the sharer one of its own; the source keeps its own.
    std::uint8_t* sourceIndices = source->arrays[eGML_Primitive::Indices];
    ASSERT_TRUE(sharer->AllocateArray(eGML_Primitive::Indices, 3));
    EXPECT_NE(sharer->arrays[eGML_Primitive::Indices], sourceIndices);
    EXPECT_EQ(sharer->shared[eGML_Primitive::Indices], 0);

    // The source's destruction drops the shares (ASan: no double free, no dangling array).
    ASSERT_TRUE(sharer->AllocateArray(eGML_Primitive::Coordinates, 4));
    sharer->vertexCount = 9;
    source.reset();
    EXPECT_EQ(sharer->source, nullptr);
    EXPECT_EQ(sharer->arrays[eGML_Primitive::Attributes], nullptr);
    EXPECT_EQ(sharer->shared[eGML_Primitive::Attributes], 0);
    EXPECT_NE(sharer->arrays[eGML_Primitive::Indices], nullptr);
    EXPECT_EQ(sharer->vertexCount, 4);
    EXPECT_FALSE(capture.Contains("DropShares"));

    // From a primitive that is not its source, the call is reported.
    PrimitivePtr stranger = Make(s, 1, 2);
    sharer->DropShares(stranger.get());
    EXPECT_TRUE(capture.Contains("Primitive recived DropShares from unknown source (0x"));
}

TEST(EgmlPrimitiveTest, ProjectionKeepsPointsUpToTheFarPlane) {
    Screen565 s(240, 320);
    eGML_Bitmap* b = s.Buffer();
    const eGML_Vector3 in[3] = {{0, 0, b->farZ}, {0, 0, b->farZ + 1}, {65536, 0, b->nearZ}};
    eGML_Vector3 out[3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    PrimitivePtr p = Make(s, 3, 3);
    ProjectVertices(p.get(), b->projection, b->centre, b->nearZ, b->farZ, in, out, 3);
    EXPECT_NE(out[0].z, 0);
    EXPECT_EQ(out[0].x, b->centre[0]);
    EXPECT_EQ(out[1].z, 0);
    EXPECT_EQ(out[1].x, 7); // not written
    // At the near plane w = 1.0.
    EXPECT_EQ(out[2].z, 65536);
    EXPECT_EQ(out[2].x, b->centre[0] + b->projection.m[0][0]);
    EXPECT_TRUE(p->state & eGML_Primitive::StateProjected);
}

} // namespace
