#include "figures/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "figure_fixture.h"
#include "float_bits.h"

namespace {

// A figure of one edge, the quarter circle from (1, 0, 0, 0) to
// (0, 1, 0, 0), cut into n pieces.
std::unique_ptr<CHandFigure> CutQuarterCircle(int n)
{
    auto fig = std::make_unique<CHandFigure>(2, 1, n);
    CVertex* pVertex = fig->m_pVertices;
    CEdge* pEdge = fig->m_pEdges;
    (pVertex++)->SetModel(1, 0, 0, 0);
    (pVertex++)->SetModel(0, 1, 0, 0);
    (pEdge++)->Set(&fig->m_pVertices[0], &fig->m_pVertices[1], 1);
    fig->SubdivideBaseEdges(pVertex, pEdge);
    EXPECT_EQ(pVertex, fig->m_pVertices + fig->m_nVertices);
    EXPECT_EQ(pEdge, fig->m_pEdges + fig->m_nEdges);
    return fig;
}

// Point i of the quarter circle cut into n pieces, as float bits of x and
// y (z and w stay +0). Each t = i / n and 1 - t is rounded to float, the
// blend rounded, its length rounded and each coordinate divided by it.
const struct
{
    int n, i;
    uint32_t x, y;
} kQuarterCirclePoints[] = {
    {2, 1, 0x3f3504f3u, 0x3f3504f3u},   {3, 1, 0x3f64f92eu, 0x3ee4f92fu},   {3, 2, 0x3ee4f92du, 0x3f64f92eu},
    {15, 1, 0x3f7f5974u, 0x3d91e9fau},  {15, 2, 0x3f7d05edu, 0x3e1bb4e1u},  {15, 3, 0x3f785b42u, 0x3e785b42u},
    {15, 4, 0x3f70964du, 0x3eaef8f2u},  {15, 5, 0x3f64f92eu, 0x3ee4f92fu},  {15, 6, 0x3f55013fu, 0x3f0e00d5u},
    {15, 7, 0x3f40a8deu, 0x3f2893c3u},  {15, 8, 0x3f2893c1u, 0x3f40a8deu},  {15, 9, 0x3f0e00d4u, 0x3f55013fu},
    {15, 10, 0x3ee4f92du, 0x3f64f92eu}, {15, 11, 0x3eaef8f2u, 0x3f70964eu}, {15, 12, 0x3e785b41u, 0x3f785b42u},
    {15, 13, 0x3e1bb4e0u, 0x3f7d05edu}, {15, 14, 0x3d91e9f9u, 0x3f7f5974u},
};

TEST(MeshVertex, NormalizeTable)
{
    struct
    {
        float in[4];
        float out[4];
    } cases[] = {
        {{0, 0, 0, 0}, {1, 0, 0, 0}},
        {{0, 0, 0, 2}, {0, 0, 0, 1}},
        {{0, -3, 0, 0}, {0, -1, 0, 0}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        CVertex v{};
        v.SetModel(c.in);
        v.Normalize();
        ExpectModelBits(v, c.out);
    }
}

TEST(MeshVertex, LerpRoundsOneMinusTBeforeBlending)
{
    CVertex a{}, b{}, v{};
    a.SetModel(1, 0, 0, 0);
    b.SetModel(0, 1, 0, 0);
    const float t = static_cast<float>(1.0 / 3);
    v.Lerp(a, b, t);
    // 1 - t is an exact tie between two floats and rounds to even.
    EXPECT_EQ(Bits(v.m_fModel[0]), 0x3f2aaaaau);
    EXPECT_EQ(Bits(v.m_fModel[1]), Bits(t));
}

TEST(MeshVertex, ScaleDivideAndLength)
{
    CVertex v{};
    v.SetModel(3, 0, 4, 0);
    EXPECT_EQ(v.Length(), 5.0f);
    v.Scale(2.0f);
    ExpectModelBits(v, {6, 0, 8, 0});
    v.Divide(4.0f);
    ExpectModelBits(v, {1.5f, 0, 2, 0});
    CVertex copy{};
    copy.CopyModel(v);
    ExpectModelBits(copy, {1.5f, 0, 2, 0});
}

class QuarterCircle : public ::testing::TestWithParam<int>
{};

TEST_P(QuarterCircle, SubdividePlacesPointsByTheRoundingRules)
{
    const int n = GetParam();
    const auto pFig = CutQuarterCircle(n);
    const CHandFigure& fig = *pFig;
    ASSERT_EQ(fig.m_nVertices, n + 1);
    ASSERT_EQ(fig.m_nEdges, n);

    int nPinned = 0;
    for (const auto& p : kQuarterCirclePoints)
        if (p.n == n) {
            ExpectModelBits(fig.m_pVertices[1 + p.i], {FromBits(p.x), FromBits(p.y), 0, 0}, 1 + p.i);
            ++nPinned;
        }
    EXPECT_EQ(nPinned, n - 1);

    // The chain: from the start through the new points in order, and the
    // base edge itself becomes the last piece.
    const CVertex* pPrev = &fig.m_pVertices[0];
    for (int i = 1; i < n; ++i) {
        const CVertex& v = fig.m_pVertices[1 + i];
        const CEdge& e = fig.m_pEdges[i];
        EXPECT_EQ(e.m_pFrom, pPrev);
        EXPECT_EQ(e.m_pTo, &v);
        EXPECT_EQ(e.m_nColor, 1);
        pPrev = &v;
    }
    EXPECT_EQ(fig.m_pEdges[0].m_pFrom, pPrev);
    EXPECT_EQ(fig.m_pEdges[0].m_pTo, &fig.m_pVertices[1]);
}

INSTANTIATE_TEST_SUITE_P(Counts, QuarterCircle, ::testing::Values(1, 2, 3, 15));

TEST(MeshEdge, SubdivideNamedPoints)
{
    // Count 2: the midpoint is (sqrt 2 / 2, sqrt 2 / 2) as floats.
    const auto pHalves = CutQuarterCircle(2);
    const float* pMid = pHalves->m_pVertices[2].m_fModel;
    EXPECT_EQ(pMid[0], pMid[1]);
    EXPECT_NEAR(pMid[0], std::sqrt(0.5), 1e-7);
    // Count 3: (2 / sqrt 5, 1 / sqrt 5) then (1 / sqrt 5, 2 / sqrt 5), but
    // the rounding of t and 1 - t puts the smaller coordinate one float
    // step on either side of 1 / sqrt 5 rounded directly.
    const auto pThirds = CutQuarterCircle(3);
    ExpectModelNear(pThirds->m_pVertices[2], 2 / std::sqrt(5.0), 1 / std::sqrt(5.0), 0, 0);
    ExpectModelNear(pThirds->m_pVertices[3], 1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0, 0);
    EXPECT_EQ(Bits(pThirds->m_pVertices[2].m_fModel[1]), 0x3ee4f92fu);
    EXPECT_EQ(Bits(pThirds->m_pVertices[3].m_fModel[0]), 0x3ee4f92du);
    EXPECT_EQ(Bits(static_cast<float>(1 / std::sqrt(5.0))), 0x3ee4f92eu);
}

TEST(MeshEdge, OppositePointsGetTheXAxisAtTheMiddle)
{
    CHandFigure fig(2, 1, 4);
    CVertex* pVertex = fig.m_pVertices;
    CEdge* pEdge = fig.m_pEdges;
    (pVertex++)->SetModel(0, 0, 1, 0);
    (pVertex++)->SetModel(0, 0, -1, 0);
    (pEdge++)->Set(&fig.m_pVertices[0], &fig.m_pVertices[1], 0);
    fig.SubdivideBaseEdges(pVertex, pEdge);
    ExpectModelBits(fig.m_pVertices[3], {1, 0, 0, 0});
    ExpectModelBits(fig.m_pVertices[2], {0, 0, 1, 0});
}

TEST(MeshEdge, OtherEnd)
{
    CVertex a{}, b{}, c{};
    CEdge e{};
    e.Set(&a, &b, 0);
    EXPECT_EQ(e.OtherEnd(&a), &b);
    EXPECT_EQ(e.OtherEnd(&b), &a);
    EXPECT_EQ(e.OtherEnd(&c), &a);
}

TEST(MeshEdge, SetLeavesTheOtherFieldsAlone)
{
    CVertex a{}, b{};
    CEdge e{};
    e.m_fDepth = 0.25f;
    e.m_nFlags = 1;
    e.Set(&a, &b, 1);
    EXPECT_EQ(e.m_fDepth, 0.25f);
    EXPECT_EQ(e.m_nFlags, 1);
    EXPECT_EQ(e.m_nColor, 1);
}

TEST(MeshItem, Flags)
{
    CVertex v{};
    v.SetFlags(4);
    v.SetFlags(8);
    EXPECT_EQ(v.TestFlags(4), 4);
    EXPECT_EQ(v.TestFlags(1), 0);
    EXPECT_EQ(v.m_nFlags, 12);
    v.ClearFlags();
    EXPECT_EQ(v.m_nFlags, 0);
}

TEST(MeshFigure, AllocateSizesAndZeroFillsBothBlocks)
{
    struct
    {
        int v, e, s, nV, nE;
    } cases[] = {
        {5, 10, 30, 295, 300},
        {16, 32, 15, 464, 480},
        {7, 9, 1, 7, 9},
    };
    for (const auto& c : cases) {
        CHandFigure fig(c.v, c.e, c.s);
        EXPECT_EQ(fig.m_nVertices, c.nV);
        EXPECT_EQ(fig.m_nEdges, c.nE);
        for (int i = 0; i < fig.m_nVertices; ++i) {
            const CVertex& v = fig.m_pVertices[i];
            EXPECT_EQ(v.m_nFlags, 0);
            EXPECT_EQ(v.m_pLinks, nullptr);
            EXPECT_EQ(Length4(v.m_fModel), 0.0);
        }
        for (int i = 0; i < fig.m_nEdges; ++i) {
            const CEdge& e = fig.m_pEdges[i];
            EXPECT_EQ(e.m_pFrom, nullptr);
            EXPECT_EQ(e.m_pNext, nullptr);
            EXPECT_EQ(e.m_nColor, 0);
            EXPECT_EQ(Bits(e.m_fDepth), 0u);
        }
    }
}

TEST(MeshFigure, NewVerticesHaveTwoLinksAndListsRunInDecreasingEdgeOrder)
{
    // A fan of three edges out of vertex 0, each cut in two.
    CHandFigure fig(4, 3, 2);
    CVertex* pVertex = fig.m_pVertices;
    CEdge* pEdge = fig.m_pEdges;
    (pVertex++)->SetModel(1, 0, 0, 0);
    (pVertex++)->SetModel(0, 1, 0, 0);
    (pVertex++)->SetModel(0, 0, 1, 0);
    (pVertex++)->SetModel(0, 0, 0, 1);
    for (int i = 1; i <= 3; ++i)
        (pEdge++)->Set(&fig.m_pVertices[0], &fig.m_pVertices[i], 0);
    fig.SubdivideBaseEdges(pVertex, pEdge);
    fig.LinkAllEdges();

    for (int i = 0; i < fig.m_nVertices; ++i) {
        std::vector<int> edges;
        for (CEdgeLink* p = fig.m_pVertices[i].m_pLinks; p; p = p->m_pNext)
            edges.push_back(IndexOf(fig, p->m_pEdge));
        for (size_t k = 1; k < edges.size(); ++k)
            EXPECT_GT(edges[k - 1], edges[k]) << "vertex " << i;
        if (i >= fig.m_nBaseVertices) {
            EXPECT_EQ(edges.size(), 2u) << "vertex " << i;
        }
    }
    // Vertex 0 keeps the first pieces of the three chains: edges 3, 4, 5.
    std::vector<int> first;
    for (CEdgeLink* p = fig.m_pVertices[0].m_pLinks; p; p = p->m_pNext)
        first.push_back(IndexOf(fig, p->m_pEdge));
    EXPECT_EQ(first, (std::vector<int>{5, 4, 3}));
}

} // namespace
