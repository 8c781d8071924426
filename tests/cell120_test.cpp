#include "figures/cell120.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "figure_fixture.h"
#include "figures/point_sets.h"
#include "float_bits.h"

namespace {

const float A = 0.809017002582550048828125f;
const float B = 0.5f;
const float C = 0.309017002582550048828125f;

// The stored family values. Family B's gamma0 and family C's beta0 and
// gamma0 come from the double root of 5, the rest from the float root:
// family B's gamma0 and family C's alpha0 and alpha2 tell the two apart.
namespace fb {
const float a0 = 0.904508471f, b0 = 0.404508501f, g0 = 0.0954915062f;
const float a1 = 0.654508471f, b1 = 0.345491499f, g1 = 0.154508501f;
const float a2 = 0.75f, b2 = 0.559017003f, g2 = 0.25f;
} // namespace fb
namespace fc {
const float a0 = 0.963525534f, b0 = 0.154508501f, g0 = 0.154508501f;
const float a1 = 0.559017003f, b1 = 0.559017003f, g1 = 0.25f;
const float a2 = 0.713525534f, b2 = 0.404508501f, g2 = 0.404508501f;
} // namespace fc

TEST(C120Cell, CountsAndFamilyLookups)
{
    const C120Cell cell;
    EXPECT_EQ(cell.m_nVertices, 1800);
    EXPECT_EQ(cell.m_nEdges, 2400);
    struct
    {
        const CVertex* got;
        int nIndex;
    } cases[] = {
        {cell.m_pFamilyA, 24},
        {cell.m_pFamilyB, 216},
        {cell.m_pFamilyC, 504},
        {cell.FamilyA(0, 0, 0), 24},
        {cell.FamilyA(1, 2, 3), 24 + 32 + 16 + 3},
        {cell.FamilyA(5, 3, 7), 215},
        {cell.FamilyB(0, 0, 0, 0), 216},
        {cell.FamilyB(0, 0, 0, 11), 227}, // quartet 0 reaches the whole group
        {cell.FamilyB(2, 1, 1, 2), 216 + 96 + 12 + 4 + 2},
        {cell.FamilyB(5, 3, 2, 3), 503},
        {cell.FamilyC(0, 0, 0, 0), 504},
        {cell.FamilyC(1, 3, 2, 3), 599},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOf(cell, c.got), c.nIndex);
    for (int i = 0; i < cell.m_nEdges; ++i)
        EXPECT_EQ(cell.m_pEdges[i].m_nColor, 0) << i;
}

TEST(C120Cell, NamedVerticesToTheBit)
{
    // Group 0 puts its columns R[0..3] on x, w, z, y with signs (-, -) and
    // pair sign +; quartet point 0 of each family shows all nine values.
    struct
    {
        int nIndex;
        float p[4];
    } named[] = {
        {24, {-A, 0, C, -B}},
        {215, {-B, A, 0, C}},
        {216, {-fb::a0, fb::g0, fb::g0, -fb::b0}},
        {220, {-fb::a1, fb::g1, fb::b1, -fb::a1}},
        {224, {-fb::a2, -fb::g2, fb::g2, -fb::b2}},
        {503, {-0.559017003f, 0.75f, 0.25f, 0.25f}},
        {504, {-fc::a0, fc::g0, fc::g0, -fc::b0}},
        {508, {-fc::a1, fc::g1, fc::b1, -fc::a1}},
        {512, {-fc::a2, -fc::g2, fc::g2, -fc::b2}},
        {599, {0.404508501f, -0.404508501f, 0.713525534f, 0.404508501f}},
    };
    const C120Cell cell;
    for (const auto& n : named)
        ExpectModelBits(cell.m_pVertices[n.nIndex], n.p, n.nIndex);
}

TEST(C120Cell, NamedBaseEdges)
{
    const C120Cell cell;
    const std::pair<int, int> group0[30] = {
        {216, 217}, {216, 24}, {216, 25}, {217, 26}, {217, 27}, {218, 219}, {218, 28}, {218, 29}, {219, 30}, {219, 31},
        {220, 221}, {220, 24}, {220, 28}, {221, 25}, {221, 29}, {222, 223}, {222, 26}, {222, 30}, {223, 27}, {223, 31},
        {224, 225}, {224, 24}, {224, 26}, {225, 28}, {225, 30}, {226, 227}, {226, 25}, {226, 27}, {227, 29}, {227, 31}};
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(BaseEdgeEnds(cell, k), group0[k]) << k;

    struct
    {
        int nEdge;
        std::pair<int, int> ends;
    } named[] = {
        {720, {504, 19}},  {721, {506, 16}},  {722, {505, 19}},  {723, {507, 16}}, // to axis points
        {724, {6, 508}},                                                           // from a corner
        {816, {30, 95}},                                                           // groups 0 and 8
        {912, {216, 504}}, {913, {397, 504}}, {914, {492, 504}},                   // to family B
    };
    for (const auto& n : named)
        EXPECT_EQ(BaseEdgeEnds(cell, n.nEdge), n.ends) << n.nEdge;
}

// The builder searches only near each group; the test compares all pairs
// and finds the same edges: every pair closer than 0.075 and no other.
TEST(C120Cell, BaseEdgesAreExactlyTheClosePairs)
{
    const C120Cell cell;
    // 0.07: the 600 points are distinct.
    ExpectBaseEdgesAreTheClosePairs(cell, 0.075f, 4, 0.07f);
}

TEST(C120Cell, SegmentPointsAreNormalisedMidpointsOnTheSphere)
{
    const C120Cell cell;
    // The middle of each base edge's chord, pushed out onto the sphere; the
    // bits of the rounded points are pinned with every figure's subdivision
    // points.
    for (int k = 0; k < cell.m_nBaseEdges; ++k) {
        const float* pFrom = cell.m_pEdges[1200 + k].m_pFrom->m_fModel;
        const float* pTo = cell.m_pEdges[k].m_pTo->m_fModel;
        double mid[4];
        for (int c = 0; c < 4; ++c)
            mid[c] = (double(pFrom[c]) + pTo[c]) / 2;
        const double len = std::sqrt(mid[0] * mid[0] + mid[1] * mid[1] + mid[2] * mid[2] + mid[3] * mid[3]);
        SCOPED_TRACE(600 + k);
        ExpectModelNear(cell.m_pVertices[600 + k], mid[0] / len, mid[1] / len, mid[2] / len, mid[3] / len);
    }
    ExpectWellBuilt(cell, 4);
}

} // namespace
