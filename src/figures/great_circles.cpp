#include "figures/great_circles.h"

#include <cmath>

// ---- Linked circles ------------------------------------------------------

CLinkedCircles::CLinkedCircles()
{
    m_nBaseVertices = 8;
    m_nBaseEdges = 8;
    m_nSegments = 20;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddAxisPoints(pVertex);
    // Each circle runs -a, -b, +a, +b and back to -a around its plane.
    static const int kCircles[2][3] = {
        // axis a, axis b, colour
        {0, 1, 1},
        {2, 3, 0},
    };
    for (const auto& circle : kCircles) {
        const int a = circle[0];
        const int b = circle[1];
        const int nColor = circle[2];
        (pEdge++)->Set(AxisPoint(a, 0), AxisPoint(b, 0), nColor);
        (pEdge++)->Set(AxisPoint(b, 0), AxisPoint(a, 1), nColor);
        (pEdge++)->Set(AxisPoint(a, 1), AxisPoint(b, 1), nColor);
        (pEdge++)->Set(AxisPoint(b, 1), AxisPoint(a, 0), nColor);
    }
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

// ---- Great hexagons ------------------------------------------------------

namespace {

// One hexagon: its axis and the two corners (sign flags x, y, z, w) it
// passes from the negative axis point to the positive one. The way back
// passes their opposites, so the six points are three antipodal pairs of
// one plane through the origin.
struct SHexagon
{
    int nAxis;
    int aFirst[4];
    int aSecond[4];
};

const SHexagon kHexagons[4] = {
    {0, {0, 1, 0, 1}, {1, 1, 0, 1}},
    {1, {0, 0, 0, 0}, {0, 1, 0, 0}},
    {2, {1, 1, 0, 0}, {1, 1, 1, 0}},
    {3, {1, 0, 0, 0}, {1, 0, 0, 1}},
};

CVertex* OppositeCorner(const CFigure& figure, const int p[4])
{
    return figure.Corner(1 - p[0], 1 - p[1], 1 - p[2], 1 - p[3]);
}

} // namespace

CGreatHexagons::CGreatHexagons()
{
    m_nBaseVertices = 24;
    m_nBaseEdges = 24;
    m_nSegments = 20;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddCorners(pVertex);
    AddAxisPoints(pVertex);
    for (const SHexagon& h : kHexagons) {
        CVertex* const ring[6] = {
            AxisPoint(h.nAxis, 0),
            CornerAt(h.aFirst),
            CornerAt(h.aSecond),
            AxisPoint(h.nAxis, 1),
            OppositeCorner(*this, h.aFirst),
            OppositeCorner(*this, h.aSecond),
        };
        for (int n = 0; n < 6; ++n)
            (pEdge++)->Set(ring[n], ring[(n + 1) % 6], 0);
    }
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

// ---- Torus grid ----------------------------------------------------------

namespace {

constexpr int kQuarterTurns = 4;
constexpr int kGridSteps = 4; // per quarter turn

// 6.2831852 stands for a full turn: a little short of 2 pi, so the fine
// angles fall short by a few 1e-8 rad. The quarter turns are made exactly
// by swapping and negating cosine and sine.
const double kFullTurn = 6.2831852;

// A unit direction of angle (t quarter turns + fine step k) in the plane of
// coordinates 2h and 2h + 1 (h = 0: x-y, h = 1: z-w), as floats.
struct SDirectionBanks
{
    float aDir[2][kQuarterTurns][kGridSteps][4]; // [h][t][k][coordinate]

    SDirectionBanks()
    {
        // Row k: cos, sin, -cos, -sin of the fine angle; pair t picks
        // (cos, sin) turned by t quarter turns.
        static const int kQuarterTurnPairs[kQuarterTurns][2] = {{0, 1}, {3, 0}, {2, 3}, {1, 2}};
        double aRows[kGridSteps][4];
        for (int k = 0; k < kGridSteps; ++k) {
            const double theta = kFullTurn / kQuarterTurns * k / kGridSteps;
            aRows[k][0] = std::cos(theta);
            aRows[k][1] = std::sin(theta);
            aRows[k][2] = -std::cos(theta);
            aRows[k][3] = -std::sin(theta);
        }
        for (int h = 0; h < 2; ++h)
            for (int t = 0; t < kQuarterTurns; ++t)
                for (int k = 0; k < kGridSteps; ++k) {
                    float* v = aDir[h][t][k];
                    v[0] = v[1] = v[2] = v[3] = 0.0f;
                    v[2 * h] = static_cast<float>(aRows[k][kQuarterTurnPairs[t][0]]);
                    v[2 * h + 1] = static_cast<float>(aRows[k][kQuarterTurnPairs[t][1]]);
                }
    }
};

// Scales v to length 1 wholly in float: the squares and their running sum
// are floats, only the root is taken in double.
void NormalizeInFloat(float v[4])
{
    float fSum = v[0] * v[0];
    fSum = fSum + v[1] * v[1];
    fSum = fSum + v[2] * v[2];
    fSum = fSum + v[3] * v[3];
    const float fLength = static_cast<float>(std::sqrt(static_cast<double>(fSum)));
    for (int c = 0; c < 4; ++c)
        v[c] = v[c] / fLength;
}

} // namespace

CTorusGrid::CTorusGrid()
{
    m_nGrid = kGridSteps;
    m_nBaseVertices = kQuarterTurns * m_nGrid * kQuarterTurns * m_nGrid;
    m_nBaseEdges = 2 * m_nBaseVertices;
    m_nSegments = 2;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    const SDirectionBanks banks;
    for (int r = 0; r < kQuarterTurns; ++r)
        for (int s = 0; s < kQuarterTurns; ++s)
            for (int p = 0; p < m_nGrid; ++p)
                for (int q = 0; q < m_nGrid; ++q) {
                    // The banks never share a coordinate, so the sum is
                    // (cos a, sin a, cos b, sin b) exactly, then halved.
                    float v[4];
                    for (int c = 0; c < 4; ++c)
                        v[c] = (banks.aDir[0][r][p][c] + banks.aDir[1][s][q][c]) / 2.0f;
                    NormalizeInFloat(v);
                    (pVertex++)->SetModel(v);
                }
    for (int r = 0; r < kQuarterTurns; ++r)
        for (int s = 0; s < kQuarterTurns; ++s)
            for (int p = 0; p < m_nGrid; ++p)
                for (int q = 0; q < m_nGrid; ++q) {
                    (pEdge++)->Set(TorusPoint(r, s, p, q), TorusPoint(r, s, p + 1, q), 0);
                    (pEdge++)->Set(TorusPoint(r, s, p, q), TorusPoint(r, s, p, q + 1), 0);
                }
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

CVertex* CTorusGrid::TorusPoint(int a, int b, int c, int d) const
{
    const int n = m_nGrid;
    if (c >= n) {
        c -= n;
        a = (a + 1) % kQuarterTurns;
    }
    if (d >= n) {
        d -= n;
        b = (b + 1) % kQuarterTurns;
    }
    return m_pVertices + (a * kQuarterTurns * n * n + b * n * n + c * n + d);
}
