#include "figures/cell120.h"

#include <cmath>

#include "figures/point_sets.h"

namespace {

constexpr int kFamilyAPerGroup = 8;
constexpr int kQuartets = 3;
constexpr int kQuartetPoints = 4;
constexpr int kFamilyCRows = 2;
constexpr float kEdgeThreshold = 0.075f;
// A family-C point lies at squared distance 0.419 from three group
// centres and at 0.856 or more from the others.
constexpr float kNearCentreThreshold = 0.42f;

// The pair sign: +1 for sign pairs 0 and 2, -1 for 1 and 3.
float PairSign(int nPair)
{
    return nPair % 2 == 0 ? 1.0f : -1.0f;
}

// The nine values (alpha, beta, gamma of each quartet) that place the
// points of family B or C by one template.
struct CQuartetValues
{
    float m_fAlpha[kQuartets];
    float m_fBeta[kQuartets];
    float m_fGamma[kQuartets];
};

// Most values start from the square root of 5 rounded to float; family B's
// gamma0 and family C's beta0 and gamma0 from the double root itself.
CQuartetValues FamilyBValues()
{
    const double dRoot5 = std::sqrt(5.0);
    const float fRoot5 = static_cast<float>(dRoot5);
    CQuartetValues v;
    v.m_fAlpha[0] = static_cast<float>((5.0 + fRoot5) / 8.0);
    v.m_fBeta[0] = static_cast<float>((fRoot5 + 1.0) / 8.0);
    v.m_fGamma[0] = static_cast<float>((3.0 - dRoot5) / 8.0);
    v.m_fAlpha[1] = static_cast<float>((fRoot5 + 3.0) / 8.0);
    v.m_fBeta[1] = static_cast<float>((5.0 - fRoot5) / 8.0);
    v.m_fGamma[1] = static_cast<float>((fRoot5 - 1.0) / 8.0);
    v.m_fAlpha[2] = static_cast<float>(3.0 / 4.0);
    v.m_fBeta[2] = static_cast<float>(fRoot5 / 4.0);
    v.m_fGamma[2] = static_cast<float>(1.0 / 4.0);
    return v;
}

CQuartetValues FamilyCValues()
{
    const double dRoot5 = std::sqrt(5.0);
    const float fRoot5 = static_cast<float>(dRoot5);
    CQuartetValues v;
    v.m_fAlpha[0] = static_cast<float>((3.0 * fRoot5 + 1.0) / 8.0);
    v.m_fBeta[0] = static_cast<float>((dRoot5 - 1.0) / 8.0);
    v.m_fGamma[0] = static_cast<float>((dRoot5 - 1.0) / 8.0);
    v.m_fAlpha[1] = static_cast<float>(fRoot5 / 4.0);
    v.m_fBeta[1] = static_cast<float>(fRoot5 / 4.0);
    v.m_fGamma[1] = static_cast<float>(1.0 / 4.0);
    v.m_fAlpha[2] = static_cast<float>((3.0 * fRoot5 - 1.0) / 8.0);
    v.m_fBeta[2] = static_cast<float>((fRoot5 + 1.0) / 8.0);
    v.m_fGamma[2] = static_cast<float>((fRoot5 + 1.0) / 8.0);
    return v;
}

// Places the three quartets of every group of the given rows, one point
// per vertex at the cursor. The template gives the values of the columns
// R[0] to R[3], which the row table scatters onto the coordinates.
void AddQuartets(const CQuartetValues& v, int nRows, CVertex*& pVertex)
{
    for (int nRow = 0; nRow < nRows; ++nRow)
        for (int nPair = 0; nPair < kSignPairs; ++nPair) {
            const int* R = kGroupRowTable[nRow];
            const float s1 = kSignPairTable[nPair][0];
            const float s2 = kSignPairTable[nPair][1];
            const float e = PairSign(nPair);
            const float a0 = v.m_fAlpha[0], b0 = v.m_fBeta[0], g0 = v.m_fGamma[0];
            const float a1 = v.m_fAlpha[1], b1 = v.m_fBeta[1], g1 = v.m_fGamma[1];
            const float a2 = v.m_fAlpha[2], b2 = v.m_fBeta[2], g2 = v.m_fGamma[2];
            const float column[kQuartets * kQuartetPoints][4] = {
                {s1 * a0, s2 * b0, e * g0, g0},   {s1 * a0, s2 * b0, -e * g0, -g0}, {s1 * b0, s2 * a0, e * g0, g0},
                {s1 * b0, s2 * a0, -e * g0, -g0}, {s1 * a1, s2 * a1, e * b1, g1},   {s1 * a1, s2 * a1, e * g1, b1},
                {s1 * a1, s2 * a1, -e * g1, -b1}, {s1 * a1, s2 * a1, -e * b1, -g1}, {s1 * a2, s2 * b2, e * g2, -g2},
                {s1 * b2, s2 * a2, e * g2, -g2},  {s1 * a2, s2 * b2, -e * g2, g2},  {s1 * b2, s2 * a2, -e * g2, g2}};
            for (const float* c : column) {
                float p[4];
                for (int i = 0; i < 4; ++i)
                    p[R[i]] = c[i];
                (pVertex++)->SetModel(p);
            }
        }
}

} // namespace

C120Cell::C120Cell() : m_pFamilyA(nullptr), m_pFamilyB(nullptr), m_pFamilyC(nullptr)
{
    m_nBaseVertices = 600;
    m_nBaseEdges = 1200;
    m_nSegments = 2;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddCorners(pVertex);
    AddAxisPoints(pVertex);
    AddFamilyA(pVertex);
    AddFamilyB(pVertex);
    AddFamilyC(pVertex);
    CreatePatternEdges(pEdge);
    JoinFamilyCToAxesAndCorners(pEdge);
    const CGroupCentres centres;
    JoinNeighbourFamilyAGroups(pEdge, centres);
    JoinFamilyCToFamilyB(pEdge, centres);
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

// ---- The three families ----------------------------------------------------

void C120Cell::AddFamilyA(CVertex*& pVertex)
{
    // Each group's 8 points: A and B on R[0] and R[1] in both orders, each
    // with C on one of the other two columns in both signs.
    const float fA = GoldenA();
    const float fB = kGoldenB;
    const float fC = GoldenC();
    m_pFamilyA = pVertex;
    for (int nRow = 0; nRow < kGroupRows; ++nRow)
        for (int nPair = 0; nPair < kSignPairs; ++nPair) {
            const int* R = kGroupRowTable[nRow];
            const float s1 = kSignPairTable[nPair][0];
            const float s2 = kSignPairTable[nPair][1];
            const float e = PairSign(nPair);
            const float tail[4][2] = {{e * fC, 0.0f}, {0.0f, fC}, {0.0f, -fC}, {-e * fC, 0.0f}};
            for (int k = 0; k < kFamilyAPerGroup; ++k) {
                const float* t = tail[k % 4];
                float p[4];
                p[R[0]] = s1 * (k < 4 ? fA : fB);
                p[R[1]] = s2 * (k < 4 ? fB : fA);
                p[R[2]] = t[0];
                p[R[3]] = t[1];
                (pVertex++)->SetModel(p);
            }
        }
}

void C120Cell::AddFamilyB(CVertex*& pVertex)
{
    m_pFamilyB = pVertex;
    AddQuartets(FamilyBValues(), kGroupRows, pVertex);
}

void C120Cell::AddFamilyC(CVertex*& pVertex)
{
    m_pFamilyC = pVertex;
    AddQuartets(FamilyCValues(), kFamilyCRows, pVertex);
}

CVertex* C120Cell::FamilyA(int nRow, int nPair, int k) const
{
    return m_pFamilyA + (nRow << 5 | nPair << 3 | k);
}

CVertex* C120Cell::FamilyB(int nRow, int nPair, int nQuartet, int j) const
{
    return m_pFamilyB + 48 * nRow + 12 * nPair + 4 * nQuartet + j;
}

CVertex* C120Cell::FamilyC(int nRow, int nPair, int nQuartet, int j) const
{
    return m_pFamilyC + 48 * nRow + 12 * nPair + 4 * nQuartet + j;
}

// ---- Edges -----------------------------------------------------------------

void C120Cell::CreatePatternEdges(CEdge*& pEdge)
{
    // For quartet c and half t: the family-A points (a, b) next to the
    // quartet's point 2t and (a', b') next to its point 2t + 1.
    static const int kNeighbourA[kQuartets][2][4] = {
        {{0, 1, 2, 3}, {4, 5, 6, 7}}, {{0, 4, 1, 5}, {2, 6, 3, 7}}, {{0, 2, 4, 6}, {1, 3, 5, 7}}};
    for (int nRow = 0; nRow < kGroupRows; ++nRow)
        for (int nPair = 0; nPair < kSignPairs; ++nPair)
            for (int c = 0; c < kQuartets; ++c)
                for (int t = 0; t < 2; ++t) {
                    const int* n = kNeighbourA[c][t];
                    CVertex* pB0 = FamilyB(nRow, nPair, c, 2 * t);
                    CVertex* pB1 = FamilyB(nRow, nPair, c, 2 * t + 1);
                    (pEdge++)->Set(pB0, pB1, 0);
                    (pEdge++)->Set(pB0, FamilyA(nRow, nPair, n[0]), 0);
                    (pEdge++)->Set(pB0, FamilyA(nRow, nPair, n[1]), 0);
                    (pEdge++)->Set(pB1, FamilyA(nRow, nPair, n[2]), 0);
                    (pEdge++)->Set(pB1, FamilyA(nRow, nPair, n[3]), 0);
                }
}

void C120Cell::JoinFamilyCToAxesAndCorners(CEdge*& pEdge)
{
    // Quartet 0 carries its large value on R[0] (points 0, 1) or on R[1]
    // (points 2, 3), next to the axis point there; quartets 1 and 2 lie
    // next to corners, which are searched.
    for (int nRow = 0; nRow < kFamilyCRows; ++nRow)
        for (int nPair = 0; nPair < kSignPairs; ++nPair) {
            const int* R = kGroupRowTable[nRow];
            const float* s = kSignPairTable[nPair];
            CVertex* pAxis1 = AxisPoint(R[0], static_cast<int>(s[0]));
            CVertex* pAxis2 = AxisPoint(R[1], static_cast<int>(s[1]));
            for (int t = 0; t < 2; ++t) {
                (pEdge++)->Set(FamilyC(nRow, nPair, 0, t), pAxis1, 0);
                (pEdge++)->Set(FamilyC(nRow, nPair, 0, t + 2), pAxis2, 0);
            }
            for (int c = 1; c < kQuartets; ++c)
                for (int t = 0; t < 2; ++t) {
                    JoinNearestCorner(pEdge, FamilyC(nRow, nPair, c, t));
                    JoinNearestCorner(pEdge, FamilyC(nRow, nPair, c, t + 2));
                }
        }
}

void C120Cell::JoinNeighbourFamilyAGroups(CEdge*& pEdge, const CGroupCentres& centres)
{
    for (int i = 0; i < kGroupCount; ++i)
        for (int j = i + 1; j < kGroupCount; ++j)
            if (centres.AreNeighbours(i, j))
                JoinFamilyAGroups(pEdge, GroupRow(i), GroupPair(i), GroupRow(j), GroupPair(j));
}

void C120Cell::JoinFamilyCToFamilyB(CEdge*& pEdge, const CGroupCentres& centres)
{
    const int nFamilyC = kFamilyCRows * kSignPairs * kQuartets * kQuartetPoints;
    for (int n = 0; n < nFamilyC; ++n) {
        CVertex* pPoint = m_pFamilyC + n;
        for (int g = 0; g < kGroupCount; ++g)
            if (centres.SquaredDistanceTo(g, pPoint->m_fModel) < kNearCentreThreshold)
                JoinNearestFamilyB(pEdge, pPoint, GroupRow(g), GroupPair(g));
    }
}

void C120Cell::JoinNearestCorner(CEdge*& pEdge, CVertex* pPoint)
{
    for (int i = 0; i < kCornerCount; ++i) {
        CVertex* pCorner = m_pCorners + i;
        if (SquaredDistance(pCorner->m_fModel, pPoint->m_fModel) < kEdgeThreshold) {
            (pEdge++)->Set(pCorner, pPoint, 0);
            return;
        }
    }
}

void C120Cell::JoinFamilyAGroups(CEdge*& pEdge, int nRow1, int nPair1, int nRow2, int nPair2)
{
    CVertex* P = FamilyA(nRow1, nPair1, 0);
    CVertex* Q = FamilyA(nRow2, nPair2, 0);
    for (int a = 0; a < kFamilyAPerGroup; ++a)
        for (int b = 0; b < kFamilyAPerGroup; ++b)
            if (SquaredDistance(P[a].m_fModel, Q[b].m_fModel) < kEdgeThreshold) {
                (pEdge++)->Set(P + a, Q + b, 0);
                return;
            }
}

void C120Cell::JoinNearestFamilyB(CEdge*& pEdge, CVertex* pPoint, int nRow, int nPair)
{
    CVertex* pGroup = FamilyB(nRow, nPair, 0, 0);
    for (int i = 0; i < kQuartets * kQuartetPoints; ++i) {
        CVertex* pCandidate = pGroup + i;
        if (SquaredDistance(pCandidate->m_fModel, pPoint->m_fModel) < kEdgeThreshold) {
            (pEdge++)->Set(pCandidate, pPoint, 0);
            return;
        }
    }
}
