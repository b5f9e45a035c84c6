#include "extcomp/egml/comps/egml/code/egml.h"

#include <gtest/gtest.h>

namespace {

bool operator==(const eGML_Matrix3& a, const eGML_Matrix3& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.m[i][j] != b.m[i][j])
                return false;
    return true;
}

TEST(EgmlFixedMathTest, TableEntriesAreTruncatedSinesAndCosines) {
    struct Case {
        std::uint32_t index;
        eGML_Fixed sine;
        eGML_Fixed cosine;
    };
    const Case cases[] = {
        {0, 0, 65536},      {2048, 65536, 0}, {4098, -100, -65535},  {6144, -65536, 0},
        {8191, -50, 65535}, {5, 251, 65535},  {6888, -55152, 35400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eGML_SinTableEntry(c.index), c.sine) << c.index;
        EXPECT_EQ(eGML_CosTableEntry(c.index), c.cosine) << c.index;
    }
}

TEST(EgmlFixedMathTest, AnglesSelectEntriesByTheLibraryDivisor) {
    struct Case {
        eGML_Fixed angle;
        eGML_Fixed sine;
        eGML_Fixed cosine;
    };
    const Case cases[] = {
        {0, 0, 65536},           {102944, 65535, -50}, // pi/2 lands on entry 2049, not 2048
        {-65536, -55152, 35400},                       // -1 radian: quotient -1304, entry 6888
        {411775, 251, 65535},                          // a full turn lands on entry 5
        {205887, -100, -65535},                        // pi: entry 4098
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eGML_FixedSin(c.angle), c.sine) << c.angle;
        EXPECT_EQ(eGML_FixedCos(c.angle), c.cosine) << c.angle;
    }
}

TEST(EgmlFixedMathTest, RotationMatrices) {
    eGML_Matrix3 m;
    eGML_Matrix3::FromRotation(m, 0, 0, 0);
    EXPECT_TRUE(m == eGML_Identity3);

    eGML_Matrix3::FromRotation(m, 0, 205887, 0);
    const eGML_Matrix3 expected = {{{-65535, 0, -100}, {0, 65536, 0}, {100, 0, -65535}}};
    EXPECT_TRUE(m == expected);
}

TEST(EgmlFixedMathTest, ProductsShiftEachTermAndAllowAliasing) {
    const eGML_Matrix3 a = {{{65536, 32768, -1}, {3, 5, 7}, {-65536, 131072, 1 << 20}}};
    eGML_Matrix3 out;
    Matrix3Fixed::multiply(eGML_Identity3, out, a);
    EXPECT_TRUE(out == a);
    Matrix3Fixed::multiply(a, out, eGML_Identity3);
    EXPECT_TRUE(out == a);

    // Each product is truncated on its own: 3 x 0.5 and 5 x 0.5 give 1 and 2, not 4.
    const eGML_Matrix3 half = {{{32768, 0, 0}, {32768, 0, 0}, {0, 0, 0}}};
    eGML_Matrix3 p = a;
    Matrix3Fixed::multiply(p, p, half); // out aliases a
    EXPECT_EQ(p.m[1][0], 1 + 2);
    EXPECT_EQ(p.m[0][0], 32768 + 16384);
    // -1 x 0 = 0; negative products shift towards minus infinity.
    const eGML_Matrix3 negative = {{{-3, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    Matrix3Fixed::multiply(negative, p, half);
    EXPECT_EQ(p.m[0][0], -2); // (-3 x 32768) >> 16 = -1.5 -> -2
}

TEST(EgmlFixedMathTest, TransposeInPlaceAndVectorDifference) {
    eGML_Matrix3 m = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    eGML_Matrix3::Transpose(m, m);
    const eGML_Matrix3 expected = {{{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}};
    EXPECT_TRUE(m == expected);

    eGML_Vector3 out;
    Vec3Sub({10, -20, 30}, out, {1, 2, -3});
    EXPECT_EQ(out.x, 9);
    EXPECT_EQ(out.y, -22);
    EXPECT_EQ(out.z, 33);
}

} // namespace
