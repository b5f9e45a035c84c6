#include "extcomp/egml/comps/egml/code/egml.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

bool Same(const eGML_Vector3& a, const eGML_Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

constexpr eGML_Fixed kHalf = eGML_FixedOne / 2;

} // namespace

TEST(EgmlVector3Test, TransformMultipliesTheRowVectorByTheMatrix) {
    struct Case {
        eGML_Vector3 v;
        eGML_Matrix3 m;
        eGML_Vector3 expected;
    };
    const Case cases[] = {
        // The identity leaves the vector as it is.
        {{3 * eGML_FixedOne, -7, 123456789}, eGML_Identity3, {3 * eGML_FixedOne, -7, 123456789}},
        // Row vector times matrix: out_i takes column i, so a matrix with one row set
        // copies that component of v into every output.
        {{2 * eGML_FixedOne, 5 * eGML_FixedOne, 0},
         {{{0, 0, 0}, {eGML_FixedOne, 2 * eGML_FixedOne, kHalf}, {0, 0, 0}}},
         {5 * eGML_FixedOne, 10 * eGML_FixedOne, 5 * kHalf}},
        // A full matrix: out_i = x m[0][i] + y m[1][i] + z m[2][i].
        {{eGML_FixedOne, 2 * eGML_FixedOne, 3 * eGML_FixedOne},
         {{{eGML_FixedOne, 2 * eGML_FixedOne, 3 * eGML_FixedOne},
           {4 * eGML_FixedOne, 5 * eGML_FixedOne, 6 * eGML_FixedOne},
           {7 * eGML_FixedOne, 8 * eGML_FixedOne, 9 * eGML_FixedOne}}},
         {30 * eGML_FixedOne, 36 * eGML_FixedOne, 42 * eGML_FixedOne}},
        // Each product is shifted on its own, truncating toward minus infinity: three
        // products of 1 x 0.5 units (0.5 each, cut to 0) sum to 0, not to 1.
        {{1, 1, 1}, {{{kHalf, 0, 0}, {kHalf, 0, 0}, {kHalf, 0, 0}}}, {0, 0, 0}},
        {{-1, 0, 0}, {{{kHalf, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {-1, 0, 0}},
        // The sum wraps as 32-bit words do instead of overflowing.
        {{0x7FFF0000, 0x7FFF0000, 0}, eGML_Identity3, {0x7FFF0000, 0x7FFF0000, 0}},
        {{0x40000000, 0x40000000, 0},
         {{{eGML_FixedOne, 0, 0}, {eGML_FixedOne, 0, 0}, {0, 0, 0}}},
         {std::int32_t(0x80000000u), 0, 0}},
    };
    for (const Case& c : cases) {
        eGML_Vector3 out{-1, -1, -1};
        Matrix3Fixed::transform(out, c.v, c.m);
        EXPECT_TRUE(Same(c.expected, out)) << out.x << " " << out.y << " " << out.z << " for "
                                           << c.v.x << " " << c.v.y << " " << c.v.z;
    }
}

TEST(EgmlVector3Test, TransformMayWriteOverItsInput) {
    eGML_Vector3 v{eGML_FixedOne, 2 * eGML_FixedOne, 3 * eGML_FixedOne};
    const eGML_Matrix3 swap = {
        {{0, eGML_FixedOne, 0}, {eGML_FixedOne, 0, 0}, {0, 0, eGML_FixedOne}}};
    Matrix3Fixed::transform(v, v, swap);
    EXPECT_TRUE(Same(eGML_Vector3{2 * eGML_FixedOne, eGML_FixedOne, 3 * eGML_FixedOne}, v));
}

TEST(EgmlVector3Test, AddVector3AddsComponentsWithWrapAround) {
    struct Case {
        eGML_Vector3 a;
        eGML_Vector3 b;
        eGML_Vector3 sum;
    };
    const Case cases[] = {
        {{1, 2, 3}, {10, 20, 30}, {11, 22, 33}},
        {{eGML_FixedOne, -eGML_FixedOne, 0},
         {-eGML_FixedOne, -eGML_FixedOne, 5},
         {0, -2 * eGML_FixedOne, 5}},
        {{0x7FFFFFFF, std::int32_t(0x80000000u), 0},
         {1, -1, 0},
         {std::int32_t(0x80000000u), 0x7FFFFFFF, 0}},
    };
    for (const Case& c : cases) {
        eGML_Vector3 out{-9, -9, -9};
        AddVector3(c.a, out, c.b);
        EXPECT_TRUE(Same(c.sum, out)) << out.x << " " << out.y << " " << out.z;
        // The result may replace either operand.
        eGML_Vector3 a = c.a;
        AddVector3(a, a, c.b);
        EXPECT_TRUE(Same(c.sum, a));
    }
}
