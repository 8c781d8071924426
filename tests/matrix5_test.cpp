#include "geometry/matrix5.h"

#include <gtest/gtest.h>

#include <cmath>

#include "float_bits.h"

namespace {

CMatrix5 Rotation(int i, int j, double angle)
{
    CMatrix5 m;
    m.SetPlaneRotation(i, j, angle);
    return m;
}

void ExpectIdentityBits(const CMatrix5& m)
{
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Bits(m.m_fCell[r][c]), Bits(r == c ? 1.0f : 0.0f)) << r << "," << c;
}

TEST(Matrix5, IdentityTimesIdentityIsExactlyIdentity)
{
    CMatrix5 a, b;
    a.Identity(1.0f);
    b.Identity(1.0f);
    a.Multiply(b);
    ExpectIdentityBits(a);
}

TEST(Matrix5, IdentityKeepsTheHomogeneousCellAtOne)
{
    CMatrix5 m;
    m.Identity(2.5f);
    EXPECT_EQ(m.m_fCell[0][0], 2.5f);
    EXPECT_EQ(m.m_fCell[3][3], 2.5f);
    EXPECT_EQ(m.m_fCell[4][4], 1.0f);
    EXPECT_EQ(Bits(m.m_fCell[1][2]), 0u);
}

TEST(Matrix5, ZeroAngleWritesNegativeZeroAboveTheDiagonal)
{
    const CMatrix5 m = Rotation(2, 3, 0.0);
    EXPECT_EQ(Bits(m.m_fCell[2][3]), Bits(-0.0f));
    EXPECT_EQ(Bits(m.m_fCell[3][2]), Bits(0.0f));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (!(r == 2 && c == 3)) {
                EXPECT_EQ(Bits(m.m_fCell[r][c]), Bits(r == c ? 1.0f : 0.0f)) << r << "," << c;
            }
}

TEST(Matrix5, QuarterTurnKeepsTheRoundedCosine)
{
    const double kHalfPi = std::acos(-1.0) / 2;
    const CMatrix5 m = Rotation(0, 1, kHalfPi);
    const float c = static_cast<float>(std::cos(kHalfPi));
    EXPECT_NE(c, 0.0f);
    EXPECT_NEAR(c, 6.1e-17, 1e-18);
    EXPECT_EQ(Bits(m.m_fCell[0][0]), Bits(c));
    EXPECT_EQ(Bits(m.m_fCell[1][1]), Bits(c));
    EXPECT_EQ(m.m_fCell[0][1], -1.0f);
    EXPECT_EQ(m.m_fCell[1][0], 1.0f);

    // The row vector (1, 0, 0, 0) becomes row 0: (c, -1, 0, 0).
    CMatrix5 p;
    p.Identity(1.0f);
    p.Multiply(m);
    EXPECT_EQ(Bits(p.m_fCell[0][0]), Bits(c));
    EXPECT_EQ(p.m_fCell[0][1], -1.0f);
}

TEST(Matrix5, RotationsLeaveTheHomogeneousRowAndColumnAlone)
{
    const int planes[][2] = {{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    CMatrix5 product;
    product.Identity(1.0f);
    double angle = 0.3;
    for (const auto& plane : planes) {
        product.Multiply(Rotation(plane[0], plane[1], angle));
        angle += 0.7;
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Bits(product.m_fCell[4][k]), 0u);
        EXPECT_EQ(Bits(product.m_fCell[k][4]), 0u);
    }
    EXPECT_EQ(product.m_fCell[4][4], 1.0f);
}

TEST(Matrix5, MultiplyByAPlaneRotationChangesOnlyItsTwoColumns)
{
    CMatrix5 a = Rotation(0, 2, 0.4);
    a.Multiply(Rotation(1, 3, -1.1));
    const CMatrix5 before = a;
    a.Multiply(Rotation(1, 2, 0.9));
    for (int r = 0; r < 5; ++r)
        for (int c : {0, 3, 4})
            EXPECT_EQ(Bits(a.m_fCell[r][c]), Bits(before.m_fCell[r][c])) << r << "," << c;
    EXPECT_NE(a.m_fCell[0][1], before.m_fCell[0][1]);
}

// Rounds the running sum to float after every term, summing k = 0..4.
TEST(Matrix5, MultiplyRoundsTheSumAfterEveryTerm)
{
    // Row (1, 2^-24, 2^-24, 0, 0) times a column of ones: summed in double
    // the result is 1 + 2^-23, but rounded after each term the ties go to
    // even and it stays 1.
    CMatrix5 a, b;
    a.Identity(0.0f);
    a.m_fCell[0][0] = 1.0f;
    a.m_fCell[0][1] = std::ldexp(1.0f, -24);
    a.m_fCell[0][2] = std::ldexp(1.0f, -24);
    a.m_fCell[4][4] = 0.0f;
    b.Identity(0.0f);
    for (int k = 0; k < 5; ++k)
        b.m_fCell[k][0] = 1.0f;
    a.Multiply(b);
    EXPECT_EQ(a.m_fCell[0][0], 1.0f);

    // In the opposite order, the small terms add up before meeting the 1.
    CMatrix5 c, d;
    c.Identity(0.0f);
    c.m_fCell[0][0] = std::ldexp(1.0f, -24);
    c.m_fCell[0][1] = std::ldexp(1.0f, -24);
    c.m_fCell[0][2] = 1.0f;
    d = b;
    c.Multiply(d);
    EXPECT_EQ(c.m_fCell[0][0], 1.0f + std::ldexp(1.0f, -23));
}

TEST(Matrix5, MultiplyComposesRowVectorsLeftToRight)
{
    // A takes (1, 0, 0, 0) to about (0, -1, 0, 0); B then takes -y to +z.
    // Were the product applied B first, x would stay on the x axis.
    const double kHalfPi = std::acos(-1.0) / 2;
    CMatrix5 ab = Rotation(0, 1, kHalfPi);
    ab.Multiply(Rotation(1, 2, kHalfPi));
    EXPECT_NEAR(ab.m_fCell[0][0], 0.0, 1e-7);
    EXPECT_NEAR(ab.m_fCell[0][1], 0.0, 1e-7);
    EXPECT_EQ(ab.m_fCell[0][2], 1.0f);
}

} // namespace
