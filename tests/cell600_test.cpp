/*
 * Checks the snub points that go into the 600-cell, and the 600-cell built on them, mostly bit for
 * bit. A standalone CHandFigure with room for 96 vertices shows where AddSnubPoints places each
 * point and how SnubPoint finds it again. The C600Cell tests then expect the same points after its
 * 16 corners and 8 axis points. They compare its base edges both with fixed lists and with a
 * search over all pairs.
 */
#include "figures/cell600.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "figure_fixture.h"
#include "figures/point_sets.h"
#include "float_bits.h"

namespace {

// Written out to every digit the float holds, so comparing bits against these values is exact.
const float A = 0.809017002582550048828125f;
const float B = 0.5f;
const float C = 0.309017002582550048828125f;
const float H = 0.707106769084930419921875f;

TEST(SnubPoints, GoldenValuesAndGroupCentresToTheBit)
{
    EXPECT_EQ(Bits(GoldenA()), Bits(A));
    EXPECT_EQ(Bits(kGoldenB), Bits(B));
    EXPECT_EQ(Bits(GoldenC()), Bits(C));

    const CGroupCentres centres;
    // Group 0: row (x, w, z, y), signs (-, -).
    const float first[4] = {-H, 0.0f, 0.0f, -H};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Bits(centres.m_aCentre[0][k]), Bits(first[k])) << k;

    // Each unordered pair of groups is tried once, with j above i, so the 96 counts each
    // neighbouring pair once.
    int nNeighbours = 0;
    for (int i = 0; i < kGroupCount; ++i)
        for (int j = i + 1; j < kGroupCount; ++j)
            nNeighbours += centres.AreNeighbours(i, j);
    EXPECT_EQ(nNeighbours, 96);
}

TEST(SnubPoints, PlacementOrderAndLookup)
{
    CHandFigure fig(96, 0, 1);
    CVertex* pVertex = fig.m_pVertices;
    // AddSnubPoints advances the cursor it is given. After 96 points the cursor must stand at the
    // end of the block, and the figure's snub pointer must mark its start.
    fig.AddSnubPoints(pVertex);
    EXPECT_EQ(pVertex, fig.m_pVertices + 96);
    EXPECT_EQ(fig.m_pSnubPoints, fig.m_pVertices);

    struct
    {
        int nIndex;
        float p[4];
    } named[] = {
        {0, {-A, 0, C, -B}},  // row 0, pair 0, k 0
        {2, {-B, C, 0, -A}},  // k 2 of the same group
        {4, {A, 0, C, -B}},   // row 0, pair 1, k 0
        {95, {-B, A, -C, 0}}, // row 5, pair 3, k 3
    };
    for (const auto& n : named)
        ExpectModelBits(fig.m_pVertices[n.nIndex], n.p, n.nIndex);

    // Rows, sign pairs and k nest in that order, with 16 points to a row and 4 to a pair. Row 5,
    // pair 3, k 3 is 80 + 12 + 3 = 95.
    for (int r = 0; r < kGroupRows; ++r)
        for (int p = 0; p < kSignPairs; ++p)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(IndexOf(fig, fig.SnubPoint(r, p, k)), 16 * r + 4 * p + k);

    for (int i = 0; i < 96; ++i) {
        EXPECT_NEAR(Length4(fig.m_pVertices[i].m_fModel), 1.0, 1e-7) << i;
        // A squared distance above 0.3 between every pair means no two snub points coincide.
        for (int j = i + 1; j < 96; ++j)
            EXPECT_GT(SquaredDistance(fig.m_pVertices[i].m_fModel, fig.m_pVertices[j].m_fModel), 0.3f);
    }
}

TEST(C600Cell, CountsNamedVerticesAndLookups)
{
    const C600Cell cell;
    EXPECT_EQ(cell.m_nVertices, 1560);
    EXPECT_EQ(cell.m_nEdges, 2160);
    EXPECT_EQ(IndexOf(cell, cell.m_pCorners), 0);
    EXPECT_EQ(IndexOf(cell, cell.m_pAxisPoints), 16);
    // Snub points follow the 16 corners and 8 axis points, so SnubPoint(5, 3, 3) is 24 + 95 = 119.
    EXPECT_EQ(IndexOf(cell, cell.SnubPoint(0, 0, 0)), 24);
    EXPECT_EQ(IndexOf(cell, cell.SnubPoint(5, 3, 3)), 119);
    ExpectModelBits(cell.m_pVertices[24], {-A, 0, C, -B}, 24);
    ExpectModelBits(cell.m_pVertices[119], {-B, A, -C, 0}, 119);
    for (int i = 0; i < cell.m_nEdges; ++i)
        EXPECT_EQ(cell.m_pEdges[i].m_nColor, 0) << i;
}

TEST(C600Cell, NamedBaseEdges)
{
    const C600Cell cell;
    // Group 0: inside, to axis point 19 (-x), to corners, to axis point 16 (-w).
    const std::pair<int, int> group0[18] = {{24, 25}, {24, 26}, {24, 27}, {25, 26}, {25, 27}, {26, 27},
                                            {24, 19}, {25, 19}, {24, 4},  {24, 6},  {25, 0},  {25, 2},
                                            {26, 2},  {26, 6},  {27, 0},  {27, 4},  {26, 16}, {27, 16}};
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(BaseEdgeEnds(cell, k), group0[k]) << k;
    // The first joins between neighbouring groups 0 and 8.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(BaseEdgeEnds(cell, 432 + k), std::make_pair(27, 57 + k)) << k;
}

// The builder never compares all pairs; the test does, and finds the same
// edges: every pair closer than 0.52 and no other, each once.
TEST(C600Cell, BaseEdgesAreExactlyTheClosePairs)
{
    const C600Cell cell;
    ExpectBaseEdgesAreTheClosePairs(cell, 0.52f, 12);
}

TEST(C600Cell, EveryVertexOnTheSphereAndEveryEdgeInTwoLists)
{
    ExpectWellBuilt(C600Cell(), 12);
}

} // namespace
