#include "figures/great_circles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "figure_fixture.h"
#include "float_bits.h"

namespace {

double Dot(const CVertex& a, const CVertex& b)
{
    double d = 0;
    for (int c = 0; c < 4; ++c)
        d += double(a.m_fModel[c]) * b.m_fModel[c];
    return d;
}

TEST(GreatCircles, CountsSphereLinksAndColours)
{
    const CLinkedCircles linked;
    const CGreatHexagons hexagons;
    const CTorusGrid torus;
    struct
    {
        const CFigure& f;
        int nBaseVertices, nBaseEdges, nSegments, nVertices, nEdges, nBaseDegree;
    } cases[] = {
        {linked, 8, 8, 20, 160, 160, 2},
        {hexagons, 24, 24, 20, 480, 480, 2},
        {torus, 256, 512, 2, 768, 1024, 4},
    };
    for (const auto& c : cases) {
        const CFigure& f = c.f;
        ExpectCounts(f, c.nBaseVertices, c.nBaseEdges, c.nSegments, c.nVertices, c.nEdges);
        ExpectWellBuilt(f, c.nBaseDegree);
        // Every piece of a chain has the colour of its base edge.
        for (int k = f.m_nBaseEdges; k < f.m_nEdges; ++k)
            EXPECT_EQ(f.m_pEdges[k].m_nColor, f.m_pEdges[(k - f.m_nBaseEdges) / (f.m_nSegments - 1)].m_nColor) << k;
    }
    for (int k = 0; k < hexagons.m_nEdges; ++k)
        EXPECT_EQ(hexagons.m_pEdges[k].m_nColor, 0) << k;
    for (int k = 0; k < torus.m_nEdges; ++k)
        EXPECT_EQ(torus.m_pEdges[k].m_nColor, 0) << k;
}

TEST(LinkedCircles, BaseEdgesAndFirstSubdivisionPoint)
{
    const CLinkedCircles f;
    const int edges[8][3] = {{3, 2, 1}, {2, 7, 1}, {7, 6, 1}, {6, 3, 1}, {1, 0, 0}, {0, 5, 0}, {5, 4, 0}, {4, 1, 0}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(BaseFrom(f, k), edges[k][0]) << k;
        EXPECT_EQ(BaseTo(f, k), edges[k][1]) << k;
        EXPECT_EQ(f.m_pEdges[k].m_nColor, edges[k][2]) << k;
    }
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pFrom), 26);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pTo), 2);

    ExpectModelNear(f.m_pVertices[8], -0.9986178, -0.0525588, 0, 0);
    const double len = std::sqrt(0.95 * 0.95 + 0.05 * 0.05);
    ExpectModelNear(f.m_pVertices[8], -0.95 / len, -0.05 / len, 0, 0);

    // Every point of one circle is at a right angle from every point of
    // the other.
    for (int i = 0; i < f.m_nVertices; ++i)
        for (int j = 0; j < f.m_nVertices; ++j)
            if (f.m_pVertices[i].m_pLinks->m_pEdge->m_nColor != f.m_pVertices[j].m_pLinks->m_pEdge->m_nColor) {
                EXPECT_EQ(Dot(f.m_pVertices[i], f.m_pVertices[j]), 0.0) << i << "," << j;
            }
}

TEST(GreatHexagons, BaseEdgesAndFirstSubdivisionPoint)
{
    const CGreatHexagons f;
    const int edges[24][2] = {{19, 10}, {10, 11}, {11, 23}, {23, 5},  {5, 4},  {4, 19},  {18, 0}, {0, 2},
                              {2, 22},  {22, 15}, {15, 13}, {13, 18}, {17, 3}, {3, 7},   {7, 21}, {21, 12},
                              {12, 8},  {8, 17},  {16, 1},  {1, 9},   {9, 20}, {20, 14}, {14, 6}, {6, 16}};
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(BaseFrom(f, k), edges[k][0]) << k;
        EXPECT_EQ(BaseTo(f, k), edges[k][1]) << k;
        // 60-degree arcs: the ends' dot product is exactly 1/2.
        EXPECT_EQ(Dot(f.m_pVertices[edges[k][0]], f.m_pVertices[edges[k][1]]), 0.5) << k;
    }
    ExpectModelNear(f.m_pVertices[24], -0.9990153, 0.0256158, -0.0256158, 0.0256158);
}

// A grid point (i, j) by the building rule: the fine angle of a short full
// turn, exact quarter turns by rotating (cos, sin), halved floats, and the
// squares of the length either as floats (the rule) or as doubles.
void GridPointByRule(int i, int j, bool bFloatSquares, float v[4])
{
    for (int h = 0; h < 2; ++h) {
        const int n = h == 0 ? i : j;
        const double theta = 6.2831852 / 4 * (n % 4) / 4;
        double c = std::cos(theta), s = std::sin(theta);
        for (int t = 0; t < n / 4; ++t)
            c = -std::exchange(s, c); // (c, s) -> (-s, c)
        // The other plane's zero is added in, which turns -0 into +0.
        v[2 * h] = (0.0f + static_cast<float>(c)) / 2.0f;
        v[2 * h + 1] = (0.0f + static_cast<float>(s)) / 2.0f;
    }
    float fSum = 0.0f;
    for (int c = 0; c < 4; ++c) {
        if (bFloatSquares)
            fSum = fSum + v[c] * v[c];
        else
            fSum = static_cast<float>(fSum + double(v[c]) * v[c]);
    }
    const float fLength = static_cast<float>(std::sqrt(double(fSum)));
    for (int c = 0; c < 4; ++c)
        v[c] = v[c] / fLength;
}

int GridIndex(int i, int j)
{
    return 64 * (i / 4) + 16 * (j / 4) + 4 * (i % 4) + j % 4;
}

TEST(TorusGrid, GridPointsFollowTheFloatRule)
{
    const CTorusGrid f;
    EXPECT_EQ(f.m_nGrid, 4);
    int nDiffer = 0;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const CVertex& v = f.m_pVertices[GridIndex(i, j)];
            float fRule[4], fDoubleSquares[4];
            GridPointByRule(i, j, true, fRule);
            GridPointByRule(i, j, false, fDoubleSquares);
            ExpectModelBits(v, fRule);
            for (int c = 0; c < 4; ++c)
                if (Bits(fRule[c]) != Bits(fDoubleSquares[c])) {
                    ++nDiffer;
                    break;
                }
            // On the torus: (cos a, sin a, cos b, sin b) / sqrt 2.
            const double a = 6.2831852 / 16 * (i % 4) + M_PI / 2 * (i / 4);
            const double b = 6.2831852 / 16 * (j % 4) + M_PI / 2 * (j / 4);
            ExpectModelNear(v, std::cos(a) / std::sqrt(2), std::sin(a) / std::sqrt(2), std::cos(b) / std::sqrt(2),
                            std::sin(b) / std::sqrt(2));
        }
    // Rounding every square to float first moves these grid points by a
    // float step; keeping the squares in double would not.
    EXPECT_EQ(nDiffer, 32);
}

TEST(TorusGrid, NamedGridPoints)
{
    const CTorusGrid f;
    const float r = 0.707106769f;
    EXPECT_EQ(Bits(r), Bits(static_cast<float>(1 / std::sqrt(2.0))));
    const float v0[4] = {r, 0, r, 0};
    const float v16[4] = {r, 0, 0, r};
    const float v64[4] = {0, r, r, 0};
    ExpectModelBits(f.m_pVertices[0], v0);
    ExpectModelBits(f.m_pVertices[16], v16);
    ExpectModelBits(f.m_pVertices[64], v64);
    ExpectModelNear(f.m_pVertices[1], 0.7071068, 0, 0.6532815, 0.2705981);
    ExpectModelNear(f.m_pVertices[255], 0.6532815, -0.2705981, 0.6532815, -0.2705981);

    // Vertex [1] is one of the points where float squares matter: its z
    // is one float step below what double squares give.
    float fDoubleSquares[4];
    GridPointByRule(0, 1, false, fDoubleSquares);
    EXPECT_EQ(Bits(f.m_pVertices[1].m_fModel[2]) + 1, Bits(fDoubleSquares[2]));
}

TEST(TorusGrid, TorusPointWrapsQuarterTurns)
{
    const CTorusGrid f;
    struct
    {
        int a, b, c, d, index;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 0, 4, 0, 64},
        {0, 0, 0, 4, 16},
        {3, 3, 4, 3, 51},
        {3, 3, 3, 4, 204},
        {3, 3, 4, 4, 0},
        {1, 2, 3, 1, 64 + 32 + 12 + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOf(f, f.TorusPoint(c.a, c.b, c.c, c.d)), c.index) << c.a << c.b << c.c << c.d;
}

TEST(TorusGrid, BaseEdgesStepAlongAlphaThenBeta)
{
    const CTorusGrid f;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const int n = GridIndex(i, j);
            EXPECT_EQ(BaseFrom(f, 2 * n), n);
            EXPECT_EQ(BaseTo(f, 2 * n), GridIndex((i + 1) % 16, j)) << i << "," << j;
            EXPECT_EQ(BaseFrom(f, 2 * n + 1), n);
            EXPECT_EQ(BaseTo(f, 2 * n + 1), GridIndex(i, (j + 1) % 16)) << i << "," << j;
        }
    const int named[4][2] = {{6, 7}, {7, 16}, {510, 51}, {511, 204}};
    for (const auto& e : named)
        EXPECT_EQ(BaseTo(f, e[0]), e[1]) << e[0];
    // The midpoint of the first edge, from (1, 0, 1, 0) / sqrt 2 to
    // (cos a, sin a, 1, 0) / sqrt 2 with a = 2 pi / 16, put back on the
    // sphere (its bits are pinned with every figure's subdivision points).
    const double a = 6.2831852 / 16;
    const double len = std::sqrt((1 + std::cos(a)) * (1 + std::cos(a)) + std::sin(a) * std::sin(a) + 4);
    ExpectModelNear(f.m_pVertices[256], (1 + std::cos(a)) / len, std::sin(a) / len, 2 / len, 0);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pFrom), 256);
}

} // namespace
