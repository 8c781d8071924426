/*
 * Checks the tesseract and the point-set helpers it is built from. On a hand-made figure it checks
 * where the 16 corners and 8 axis points are placed and how they are looked up. On the built
 * figure it checks the counts, the base-edge ends after subdivision, one subdivision point traced
 * by hand, and the fixture's well-built checks.
 */
#include "figures/tesseract.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "figure_fixture.h"
#include "figures/point_sets.h"
#include "float_bits.h"

namespace {

TEST(PointSets, CornersAndAxisPointsInPlacementOrder)
{
    CHandFigure fig(24, 0, 1);
    CVertex* pVertex = fig.m_pVertices;
    fig.AddCorners(pVertex);
    fig.AddAxisPoints(pVertex);
    EXPECT_EQ(pVertex, fig.m_pVertices + 24);
    EXPECT_EQ(IndexOf(fig, fig.m_pCorners), 0);
    EXPECT_EQ(IndexOf(fig, fig.m_pAxisPoints), 16);

    // Corner n takes +1/2 in coordinate k when bit k of n is set, so corner 5 is (+1/2, −1/2,
    // +1/2, −1/2). Every corner's length is sqrt(4 × 1/4) = 1 exactly, which is why the last loop
    // compares with EXPECT_EQ rather than a tolerance.
    for (int n = 0; n < 16; ++n)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(fig.m_pVertices[n].m_fModel[k], (n >> k & 1) ? 0.5f : -0.5f) << n;
    // Axis point 16+n is −1 on coordinate 3−n for n below 4 and +1 on coordinate 7−n from 4 up.
    const float axes[8][4] = {{0, 0, 0, -1}, {0, 0, -1, 0}, {0, -1, 0, 0}, {-1, 0, 0, 0},
                              {0, 0, 0, 1},  {0, 0, 1, 0},  {0, 1, 0, 0},  {1, 0, 0, 0}};
    for (int n = 0; n < 8; ++n)
        ExpectModelBits(fig.m_pVertices[16 + n], axes[n], 16 + n);
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ(Length4(fig.m_pVertices[n].m_fModel), 1.0);
}

TEST(PointSets, LookupsTakeZeroOrNegativeAsMinus)
{
    CHandFigure fig(24, 0, 1);
    CVertex* pVertex = fig.m_pVertices;
    fig.AddCorners(pVertex);
    fig.AddAxisPoints(pVertex);
    // These signs set bits 0 and 3, so the corner is 9. AxisPoint(0, 1) is the positive first
    // axis, at 16 + 4 + 3 = 23.
    const int signs[4] = {1, 0, 0, 1};
    struct
    {
        CVertex* got;
        int index;
    } cases[] = {
        {fig.Corner(0, 0, 0, 0), 0},   {fig.Corner(-1, -1, -1, -1), 0}, {fig.Corner(1, 1, 1, 1), 15},
        {fig.Corner(1, -1, 1, -1), 5}, {fig.CornerAt(signs), 9},        {fig.AxisPoint(3, 0), 16},
        {fig.AxisPoint(3, -1), 16},    {fig.AxisPoint(0, 1), 23},       {fig.AxisPoint(1, -1), 18},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOf(fig, c.got), c.index);
}

TEST(Tesseract, CountsColoursAndBaseEdges)
{
    const CTesseract t;
    // 16 corners plus 14 new points on each of the 32 edges gives 16 + 448 = 464 vertices. Fifteen
    // pieces per edge gives 480 edges.
    EXPECT_EQ(t.m_nVertices, 464);
    EXPECT_EQ(t.m_nEdges, 480);
    for (int i = 0; i < t.m_nEdges; ++i)
        EXPECT_EQ(t.m_pEdges[i].m_nColor, 1);

    // The base-edge table, from corner -> to corner. After subdivision the
    // base edge keeps its to end; its chain's first piece keeps the from end.
    const std::pair<int, int> table[32] = {{8, 0},  {4, 0}, {2, 0}, {1, 0}, {12, 4}, {12, 8},  {10, 8},  {9, 8},
                                           {10, 2}, {6, 2}, {6, 4}, {5, 4}, {14, 6}, {14, 10}, {14, 12}, {13, 12},
                                           {9, 1},  {5, 1}, {3, 1}, {3, 2}, {13, 5}, {13, 9},  {11, 9},  {11, 10},
                                           {11, 3}, {7, 3}, {7, 5}, {7, 6}, {15, 7}, {15, 11}, {15, 13}, {15, 14}};
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(BaseEdgeEnds(t, k), table[k]) << k;
        // The from end of base edge k is the last of its own 14 new points, at 16 + 14k + 13.
        EXPECT_EQ(IndexOf(t, t.m_pEdges[k].m_pFrom), 16 + 14 * k + 13) << k;
    }
}

TEST(Tesseract, VertexSixteenAndBaseEdgeZero)
{
    const CTesseract t;
    // One fifteenth of the way from (-1/2, -1/2, -1/2, +1/2) to corner 0,
    // pushed onto the sphere (its bits are pinned with every figure's
    // subdivision points).
    const double scale = std::sqrt(0.75 + (13.0 / 30) * (13.0 / 30));
    // Edge 0 runs from corner 8, which has w = +1/2, across a unit length. One fifteenth of the
    // way gives w = 15/30 − 2/30 = 13/30, and scale is that point's length before it is pushed
    // onto the sphere.
    EXPECT_NEAR(t.m_pVertices[16].m_fModel[0], -0.5 / scale, 1e-7);
    EXPECT_NEAR(t.m_pVertices[16].m_fModel[3], 13.0 / 30 / scale, 1e-7);

    EXPECT_EQ(IndexOf(t, t.m_pEdges[0].m_pFrom), 29);
    EXPECT_EQ(IndexOf(t, t.m_pEdges[0].m_pTo), 0);
    // Edge 32 sits at m_nBaseEdges + 14 × 0, so it is the first piece of edge 0's chain and keeps
    // corner 8 as its from end.
    EXPECT_EQ(IndexOf(t, t.m_pEdges[32].m_pFrom), 8);
    EXPECT_EQ(IndexOf(t, t.m_pEdges[32].m_pTo), 16);
}

TEST(Tesseract, EveryVertexOnTheSphereAndEveryEdgeInTwoLists)
{
    // Each tesseract corner meets four edges, so the base degree is 4.
    ExpectWellBuilt(CTesseract(), 4);
}

} // namespace
