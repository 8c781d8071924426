/*
 * Checks the 5-cell, 16-cell, tesseract compound and 24-cell: their counts, colours, base vertices
 * and the order of their base edges. Each base edge becomes a chain of m_nSegments edges with
 * m_nSegments - 1 new vertices, so the counts follow from the base figure. For example, the 5-cell
 * has 5 + 10 x 29 = 295 vertices and 10 x 30 = 300 edges. BaseOf maps any edge back to its chain,
 * and the shared fixture helpers do the general checks on each figure.
 */
#include "figures/classic_polytopes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "figure_fixture.h"
#include "figures/tesseract.h"
#include "float_bits.h"

namespace {

// The base edge whose chain holds edge e.
int BaseOf(const CFigure& f, const CEdge* e)
{
    const int k = IndexOf(f, e);
    // Base edge k keeps slot k, and the remaining segments follow in blocks of m_nSegments - 1 per
    // chain. For the 5-cell's 30 segments, edge 10 gives (10 - 10) / 29 = 0 and edge 299 gives 289
    // / 29 = 9.
    return k < f.m_nBaseEdges ? k : (k - f.m_nBaseEdges) / (f.m_nSegments - 1);
}

TEST(ClassicPolytopes, CountsAndColours)
{
    const C5Cell simplex;
    const C16Cell cross;
    const CTesseractCompound compound;
    const C24Cell cell24;
    struct
    {
        const CFigure& f;
        int nBaseVertices, nBaseEdges, nSegments, nVertices, nEdges;
        int nBaseDegree;   // 0: mixed, checked below
        int nColour1Edges; // base edges 0 .. n-1 and their chains have colour 1
    } cases[] = {
        {simplex, 5, 10, 30, 295, 300, 4, 0},
        {cross, 8, 24, 14, 320, 336, 6, 0},
        {compound, 24, 56, 15, 808, 840, 0, 32},
        {cell24, 24, 96, 8, 696, 768, 8, 0},
    };
    for (const auto& c : cases) {
        const CFigure& f = c.f;
        ExpectCounts(f, c.nBaseVertices, c.nBaseEdges, c.nSegments, c.nVertices, c.nEdges);
        // Only chains of the first nColour1Edges base edges get colour 1. For the compound these
        // are the 32 tesseract edges and every segment cut from them.
        for (int k = 0; k < f.m_nEdges; ++k)
            EXPECT_EQ(f.m_pEdges[k].m_nColor, BaseOf(f, &f.m_pEdges[k]) < c.nColour1Edges ? 1 : 0) << k;
        // The compound passes 0 because its base vertices meet different numbers of edges; these
        // are checked after the loop.
        ExpectWellBuilt(f, c.nBaseDegree);
    }
    // The compound's corners meet 4 tesseract edges, its axis points 6
    // edges of the 16-cell.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(Degree(compound.m_pVertices[i]), i < 16 ? 4 : 6) << i;
}

TEST(FiveCell, SimplexPointsAndEdgeOrder)
{
    const C5Cell f;
    const float a = static_cast<float>(std::sqrt(10.0) / 4);
    const float b = static_cast<float>(std::sqrt(5.0) / 4);
    const float points[5][4] = {
        {0, -a, b, 0.25f}, {0, a, b, 0.25f}, {a, 0, -b, 0.25f}, {-a, 0, -b, 0.25f}, {0, 0, 0, -1}};
    for (int i = 0; i < 5; ++i)
        ExpectModelBits(f.m_pVertices[i], points[i], i);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < i; ++j) {
            // Every pair of the five points has dot product -1/4, summed in double so that the sum
            // adds no float rounding of its own.
            double dot = 0;
            for (int c = 0; c < 4; ++c)
                dot += double(f.m_pVertices[i].m_fModel[c]) * f.m_pVertices[j].m_fModel[c];
            EXPECT_NEAR(dot, -0.25, 1e-7) << i << "," << j;
        }

    // Base edge k runs from the later vertex to the earlier one, with pairs ordered by larger
    // index, then smaller.
    const int edges[10][2] = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}, {4, 3}};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(BaseFrom(f, k), edges[k][0]) << k;
        EXPECT_EQ(BaseTo(f, k), edges[k][1]) << k;
    }
}

TEST(FiveCell, FirstNewVertexIsAThirtiethFromVertexOne)
{
    const C5Cell f;
    // The blend (0, a (1 - 2/30), b, 1/4) has length sqrt(1 - a^2 (1 - (28/30)^2)).
    const double a = std::sqrt(10.0) / 4, b = std::sqrt(5.0) / 4;
    // Vertex 0 differs from vertex 1 only in the sign of the second coordinate, so a thirtieth of
    // the way takes that coordinate from a to a (28/30). Since a^2 + b^2 + 1/16 = 1, the squared
    // length is 1 - a^2 + a^2 (28/30)^2.
    const double len = std::sqrt(1 - a * a * (1 - (28.0 / 30) * (28.0 / 30)));
    // Its bits are pinned with every figure's subdivision points.
    ExpectModelNear(f.m_pVertices[5], 0, a * 28 / 30 / len, b / len, 0.25 / len);

    // Chain 0 runs from base vertex 1 through the 29 new vertices 5 to 33. Edge 10 is its first
    // segment, and base slot 0 holds its last, from 33 into vertex 0.
    EXPECT_EQ(IndexOf(f, f.m_pEdges[10].m_pFrom), 1);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[10].m_pTo), 5);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pFrom), 33);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pTo), 0);
}

// The 16-cell's edges as axis-point indices, one row per coordinate plane.
const int k16CellEdges[24][2] = {{3, 2}, {2, 7}, {7, 6}, {6, 3}, {3, 1}, {1, 7}, {7, 5}, {5, 3},
                                 {3, 0}, {0, 7}, {7, 4}, {4, 3}, {2, 1}, {1, 6}, {6, 5}, {5, 2},
                                 {2, 0}, {0, 6}, {6, 4}, {4, 2}, {1, 0}, {0, 5}, {5, 4}, {4, 1}};

TEST(SixteenCell, BaseEdgesRunAroundTheCoordinatePlanes)
{
    const C16Cell f;
    EXPECT_EQ(IndexOf(f, f.m_pAxisPoints), 0);
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(BaseFrom(f, k), k16CellEdges[k][0]) << k;
        EXPECT_EQ(BaseTo(f, k), k16CellEdges[k][1]) << k;
        // Every edge is a quarter circle: its ends are orthogonal.
        double dot = 0;
        for (int c = 0; c < 4; ++c)
            dot +=
                double(f.m_pVertices[k16CellEdges[k][0]].m_fModel[c]) * f.m_pVertices[k16CellEdges[k][1]].m_fModel[c];
        EXPECT_EQ(dot, 0.0) << k;
    }
    // Axis point 7 has x exactly 1 and meets 6 edges, the base degree the first test expects of
    // every 16-cell vertex.
    EXPECT_EQ(Bits(f.m_pVertices[7].m_fModel[0]), Bits(1.0f));
    EXPECT_EQ(Degree(f.m_pVertices[7]), 6);
}

TEST(Compound, TesseractEdgesThenSixteenCellEdges)
{
    const CTesseractCompound f;
    const CTesseract t;
    EXPECT_EQ(IndexOf(f, f.m_pCorners), 0);
    EXPECT_EQ(IndexOf(f, f.m_pAxisPoints), 16);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(BaseFrom(f, k), BaseFrom(t, k)) << k;
        EXPECT_EQ(BaseTo(f, k), BaseTo(t, k)) << k;
    }
    // The 16-cell part uses the same edge list shifted by 16, because the compound's axis points
    // follow its 16 corners.
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(BaseFrom(f, 32 + k), 16 + k16CellEdges[k][0]) << k;
        EXPECT_EQ(BaseTo(f, 32 + k), 16 + k16CellEdges[k][1]) << k;
    }
    EXPECT_EQ(BaseFrom(f, 0), 8);
    EXPECT_EQ(BaseTo(f, 0), 0);
    EXPECT_EQ(f.m_pEdges[0].m_nColor, 1);
    // Base edge 32 joins compound vertices 19 and 18 (3 and 2 in the 16-cell's own list), and
    // unlike the tesseract edges it has colour 0.
    ExpectModelNear(f.m_pVertices[BaseFrom(f, 32)], -1, 0, 0, 0);
    ExpectModelNear(f.m_pVertices[BaseTo(f, 32)], 0, -1, 0, 0);
    EXPECT_EQ(f.m_pEdges[32].m_nColor, 0);
}

TEST(TwentyFourCell, BaseEdgesAsChainsOfThree)
{
    const C24Cell f;
    // One row per (i, j, k); each chain p -> q -> r -> s is three edges.
    const int chains[8][4][4] = {
        {{16, 0, 8, 20}, {17, 0, 4, 21}, {18, 0, 2, 22}, {19, 0, 1, 23}},
        {{16, 4, 12, 20}, {17, 8, 12, 21}, {18, 8, 10, 22}, {19, 8, 9, 23}},
        {{16, 2, 10, 20}, {17, 2, 6, 21}, {18, 4, 6, 22}, {19, 4, 5, 23}},
        {{16, 6, 14, 20}, {17, 10, 14, 21}, {18, 12, 14, 22}, {19, 12, 13, 23}},
        {{16, 1, 9, 20}, {17, 1, 5, 21}, {18, 1, 3, 22}, {19, 2, 3, 23}},
        {{16, 5, 13, 20}, {17, 9, 13, 21}, {18, 9, 11, 22}, {19, 10, 11, 23}},
        {{16, 3, 11, 20}, {17, 3, 7, 21}, {18, 5, 7, 22}, {19, 6, 7, 23}},
        {{16, 7, 15, 20}, {17, 11, 15, 21}, {18, 13, 15, 22}, {19, 14, 15, 23}},
    };
    for (int row = 0; row < 8; ++row)
        for (int chain = 0; chain < 4; ++chain)
            for (int pos = 0; pos < 3; ++pos) {
                // There are twelve base edges per row and three per chain. Row 1, chain 2,
                // position 1 is k = 12 + 6 + 1 = 19, from corner 8 to corner 10.
                const int k = 12 * row + 3 * chain + pos;
                EXPECT_EQ(BaseFrom(f, k), chains[row][chain][pos]) << k;
                EXPECT_EQ(BaseTo(f, k), chains[row][chain][pos + 1]) << k;
            }

    // Every base edge joins two points at distance 1, and no pair twice.
    for (int k = 0; k < 96; ++k) {
        double d2 = 0;
        for (int c = 0; c < 4; ++c) {
            const double d =
                double(f.m_pVertices[BaseFrom(f, k)].m_fModel[c]) - f.m_pVertices[BaseTo(f, k)].m_fModel[c];
            d2 += d * d;
        }
        EXPECT_EQ(d2, 1.0) << k;
        for (int m = 0; m < k; ++m) {
            // Both orientations are compared, so an edge repeated in reverse also fails.
            const bool bSame = (BaseFrom(f, m) == BaseFrom(f, k) && BaseTo(f, m) == BaseTo(f, k)) ||
                               (BaseFrom(f, m) == BaseTo(f, k) && BaseTo(f, m) == BaseFrom(f, k));
            EXPECT_FALSE(bSame) << m << " and " << k;
        }
    }
    // Each corner: 4 edges to axis points and 4 to corners.
    for (int i = 0; i < 16; ++i) {
        // Walks the corner's link list and counts the edges whose base edge touches index 16 or
        // above, which is an axis point.
        int nToAxis = 0;
        for (const CEdgeLink* p = f.m_pVertices[i].m_pLinks; p; p = p->m_pNext) {
            const int nBase = BaseOf(f, p->m_pEdge);
            if (BaseFrom(f, nBase) >= 16 || BaseTo(f, nBase) >= 16)
                ++nToAxis;
        }
        EXPECT_EQ(nToAxis, 4) << i;
    }

    // Chain 0 of row 0 runs from axis point 16 at (0, 0, 0, -1) through corners 0 and 8 to axis
    // point 20 at (0, 0, 0, 1).
    ExpectModelNear(f.m_pVertices[BaseFrom(f, 0)], 0, 0, 0, -1);
    ExpectModelNear(f.m_pVertices[BaseTo(f, 0)], -0.5, -0.5, -0.5, -0.5);
    ExpectModelNear(f.m_pVertices[BaseTo(f, 1)], -0.5, -0.5, -0.5, 0.5);
    ExpectModelNear(f.m_pVertices[BaseTo(f, 2)], 0, 0, 0, 1);
}

} // namespace
