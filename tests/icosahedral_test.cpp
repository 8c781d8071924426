#include "figures/icosahedral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "figure_fixture.h"
#include "float_bits.h"

namespace {

// The icosahedron's two values as stored floats.
const float kA = 0.52573108673095703125f;
const float kB = 0.850650787353515625f;

double XyzLength(const CVertex& v)
{
    const float* p = v.m_fModel;
    return std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
}

// P0 .. P11 as multiples of a and b on x, y, z.
const int kIcosahedron[12][3][2] = {{{-1, 0}, {0, -1}, {0, 0}}, {{1, 0}, {0, -1}, {0, 0}},  {{-1, 0}, {0, 1}, {0, 0}},
                                    {{1, 0}, {0, 1}, {0, 0}},   {{0, 0}, {-1, 0}, {0, -1}}, {{0, 0}, {1, 0}, {0, -1}},
                                    {{0, 0}, {-1, 0}, {0, 1}},  {{0, 0}, {1, 0}, {0, 1}},   {{0, -1}, {0, 0}, {-1, 0}},
                                    {{0, -1}, {0, 0}, {1, 0}},  {{0, 1}, {0, 0}, {-1, 0}},  {{0, 1}, {0, 0}, {1, 0}}};

// The twelve points from nFirst on are P0 .. P11 made of the values a and b
// (an unsigned zero where neither appears).
void ExpectIcosahedronPoints(const CFigure& f, int nFirst, float a = kA, float b = kB)
{
    for (int k = 0; k < 12; ++k)
        for (int c = 0; c < 3; ++c) {
            const float expected = kIcosahedron[k][c][0] * a + kIcosahedron[k][c][1] * b;
            EXPECT_EQ(Bits(f.m_pVertices[nFirst + k].m_fModel[c]), Bits(expected)) << "P" << k << " " << c;
        }
}

TEST(Icosahedral, CountsSphereAndLinks)
{
    const CIcosaMeridians meridians;
    const CIcosaLayers layers;
    struct
    {
        const CFigure& f;
        int nBaseVertices, nBaseEdges, nSegments, nVertices, nEdges;
    } cases[] = {
        {meridians, 14, 24, 17, 398, 408},
        {layers, 60, 150, 8, 1110, 1200},
    };
    for (const auto& c : cases) {
        const CFigure& f = c.f;
        ExpectCounts(f, c.nBaseVertices, c.nBaseEdges, c.nSegments, c.nVertices, c.nEdges);
        ExpectWellBuilt(f);
    }
}

TEST(IcosaMeridians, PolesPointsAndMeridians)
{
    const CIcosaMeridians f;
    ExpectModelNear(f.m_pVertices[0], 0, 0, 0, -1);
    ExpectModelNear(f.m_pVertices[1], 0, 0, 0, 1);
    ExpectIcosahedronPoints(f, 2);
    // The stored values are exact: 1/sqrt(1 + phi^2) and phi/sqrt(1 + phi^2)
    // rounded to float.
    const double phi = (1 + std::sqrt(5.0)) / 2;
    EXPECT_EQ(Bits(kA), Bits(static_cast<float>(1 / std::sqrt(1 + phi * phi))));
    EXPECT_EQ(Bits(kB), Bits(static_cast<float>(phi / std::sqrt(1 + phi * phi))));
    EXPECT_EQ(f.m_pVertices[2].m_fModel[0], -kA);
    EXPECT_EQ(f.m_pVertices[2].m_fModel[1], -kB);
    EXPECT_EQ(f.m_pVertices[13].m_fModel[0], kB);
    EXPECT_EQ(f.m_pVertices[13].m_fModel[2], kA);

    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(BaseFrom(f, 2 * i), 0) << i;
        EXPECT_EQ(BaseTo(f, 2 * i), i + 2) << i;
        EXPECT_EQ(BaseFrom(f, 2 * i + 1), 1) << i;
        EXPECT_EQ(BaseTo(f, 2 * i + 1), i + 2) << i;
    }
    for (int k = 0; k < f.m_nEdges; ++k)
        EXPECT_EQ(f.m_pEdges[k].m_nColor, 0) << k;
    EXPECT_EQ(Degree(f.m_pVertices[0]), 12);
    EXPECT_EQ(Degree(f.m_pVertices[1]), 12);
    for (int i = 2; i < 14; ++i)
        EXPECT_EQ(Degree(f.m_pVertices[i]), 2) << i;

    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pFrom), 29);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pTo), 2);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[24].m_pFrom), 0);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[24].m_pTo), 14);
    ExpectModelNear(f.m_pVertices[14], -0.0327942, -0.0530621, 0, -0.9980526);
}

// The icosahedron's edges in creation order (i > j).
const int kIcosaEdges[30][2] = {{1, 0},  {3, 2},  {4, 0},  {4, 1},  {5, 2},  {5, 3},  {5, 4},  {6, 0},
                                {6, 1},  {7, 2},  {7, 3},  {7, 6},  {8, 0},  {8, 2},  {8, 4},  {8, 5},
                                {9, 0},  {9, 2},  {9, 6},  {9, 7},  {9, 8},  {10, 1}, {10, 3}, {10, 4},
                                {10, 5}, {11, 1}, {11, 3}, {11, 6}, {11, 7}, {11, 10}};

TEST(IcosaLayers, LayersAndTheirPoints)
{
    const CIcosaLayers f;
    ExpectIcosahedronPoints(f, 0);
    ExpectModelNear(f.m_pVertices[12], -0.4374347, -0.7077842, 0, -0.5547002);
    ExpectModelNear(f.m_pVertices[36], -0.3154387, -0.5103905, 0, -0.8000001);
    ExpectModelNear(f.m_pVertices[59], 0.5103905, 0, 0.3154387, 0.8000001);

    // Each layer: the icosahedron lifted to the raw height -+2/3 or -+4/3
    // (rounded to float) and normalised. All twelve points have one length,
    // so the layer is the icosahedron again, made of a smaller a and b, on
    // one level w. As float bits:
    const struct
    {
        uint32_t a, b, w;
        double dLevel; // the level before rounding
    } layers[5] = {
        {Bits(kA), Bits(kB), 0x00000000u, 0.0},
        {0x3edff771u, 0x3f353159u, 0xbf0e00d5u, -2 / std::sqrt(13.0)},
        {0x3edff771u, 0x3f353159u, 0x3f0e00d5u, 2 / std::sqrt(13.0)},
        {0x3ea1812du, 0x3f02a8f3u, 0xbf4cccceu, -0.8},
        {0x3ea1812du, 0x3f02a8f3u, 0x3f4cccceu, 0.8},
    };
    for (int L = 0; L < 5; ++L) {
        SCOPED_TRACE(L);
        ExpectIcosahedronPoints(f, 12 * L, FromBits(layers[L].a), FromBits(layers[L].b));
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(Bits(f.m_pVertices[12 * L + k].m_fModel[3]), layers[L].w) << k;
        EXPECT_NEAR(FromBits(layers[L].w), layers[L].dLevel, 1e-7);
    }
}

TEST(IcosaLayers, BaseEdgesColoursAndDegrees)
{
    const CIcosaLayers f;
    const int colours[5] = {1, 0, 0, 1, 1};
    for (int L = 0; L < 5; ++L)
        for (int k = 0; k < 30; ++k) {
            const int n = 30 * L + k;
            EXPECT_EQ(BaseFrom(f, n), 12 * L + kIcosaEdges[k][0]) << n;
            EXPECT_EQ(BaseTo(f, n), 12 * L + kIcosaEdges[k][1]) << n;
            EXPECT_EQ(f.m_pEdges[n].m_nColor, colours[L]) << n;
            for (int m = 0; m < 7; ++m)
                EXPECT_EQ(f.m_pEdges[150 + 7 * n + m].m_nColor, colours[L]) << n;
        }
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(Degree(f.m_pVertices[i]), 5) << i;

    EXPECT_EQ(IndexOf(f, f.m_pEdges[150].m_pFrom), 1);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[150].m_pTo), 60);
    ExpectModelNear(f.m_pVertices[60], 0.4205438, -0.9072723, 0, 0);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pFrom), 66);
    EXPECT_EQ(IndexOf(f, f.m_pEdges[0].m_pTo), 0);
}

TEST(IcosaLayers, SubdivisionPointsStayOnTheirLayer)
{
    const CIcosaLayers f;
    for (int i = 60; i < f.m_nVertices; ++i) {
        const int nLayer = (i - 60) / 7 / 30;
        const float w = f.m_pVertices[12 * nLayer].m_fModel[3];
        const CVertex& v = f.m_pVertices[i];
        EXPECT_EQ(Bits(v.m_fModel[3]), Bits(w)) << i;
        EXPECT_NEAR(XyzLength(v), std::sqrt(1 - double(w) * w), 2e-7) << i;
    }
}

// Point i of n on the hand-made edge below, as float bits of x and y: the
// blend at t = i / n, scaled in x-y-z by the layer's radius over the
// blend's length, each rounded to float.
const struct
{
    int n, i;
    uint32_t x, y;
} kLevelPoints[] = {
    {2, 1, 0x3f10d0c2u, 0x3f10d0c2u}, {3, 1, 0x3f372dbeu, 0x3eb72dc0u}, {3, 2, 0x3eb72dbdu, 0x3f372dbeu},
    {8, 1, 0x3f4abddcu, 0x3de7b46au}, {8, 2, 0x3f424a54u, 0x3e8186e3u}, {8, 3, 0x3f2f9d52u, 0x3ed2bcc9u},
    {8, 4, 0x3f10d0c2u, 0x3f10d0c2u}, {8, 5, 0x3ed2bcc9u, 0x3f2f9d52u}, {8, 6, 0x3e8186e3u, 0x3f424a54u},
    {8, 7, 0x3de7b46au, 0x3f4abddcu},
};

// A hand-made edge on the layer w = 0.6 (radius 0.8), from (0.8, 0, 0) to
// (0, 0.8, 0) in x-y-z, cut into n pieces.
TEST(EdgeSubdivideAtLevel, CutsAlongTheLayersCircle)
{
    for (int n : {1, 2, 3, 8}) {
        CHandFigure f(2, 1, n);
        CVertex* pVertex = f.m_pVertices;
        CEdge* pEdge = f.m_pEdges;
        (pVertex++)->SetModel(0.8f, 0.0f, 0.0f, 0.6f);
        (pVertex++)->SetModel(0.0f, 0.8f, 0.0f, 0.6f);
        (pEdge++)->Set(&f.m_pVertices[0], &f.m_pVertices[1], 1);
        f.m_pEdges[0].SubdivideAtLevel(n, pVertex, pEdge, 0.6f);
        EXPECT_EQ(pVertex, f.m_pVertices + f.m_nVertices);
        EXPECT_EQ(pEdge, f.m_pEdges + f.m_nEdges);

        int nPinned = 0;
        for (const auto& p : kLevelPoints)
            if (p.n == n) {
                const CVertex& v = f.m_pVertices[1 + p.i];
                EXPECT_EQ(Bits(v.m_fModel[0]), p.x) << n << " " << p.i;
                EXPECT_EQ(Bits(v.m_fModel[1]), p.y) << n << " " << p.i;
                ++nPinned;
            }
        EXPECT_EQ(nPinned, n - 1);

        const CVertex* pPrev = &f.m_pVertices[0];
        for (int i = 1; i < n; ++i) {
            const CVertex& v = f.m_pVertices[1 + i];
            EXPECT_EQ(Bits(v.m_fModel[2]), Bits(0.0f));
            EXPECT_EQ(Bits(v.m_fModel[3]), Bits(0.6f));
            EXPECT_NEAR(XyzLength(v), 0.8, 1e-7);
            EXPECT_EQ(f.m_pEdges[i].m_pFrom, pPrev);
            EXPECT_EQ(f.m_pEdges[i].m_pTo, &v);
            EXPECT_EQ(f.m_pEdges[i].m_nColor, 1);
            pPrev = &v;
        }
        EXPECT_EQ(f.m_pEdges[0].m_pFrom, pPrev);
        EXPECT_EQ(f.m_pEdges[0].m_pTo, &f.m_pVertices[1]);
        if (n == 2) {
            // The midpoint of the quarter arc of the layer's circle.
            ExpectModelNear(f.m_pVertices[2], 0.8 / std::sqrt(2.0), 0.8 / std::sqrt(2.0), 0, 0.6);
        }
    }
}

} // namespace
