/*
 * Places the fixed point sets on the unit 3-sphere into a figure's vertex block, advancing the
 * caller's vertex cursor, and finds them again by index arithmetic. Each Add call records where
 * its set starts in m_pCorners, m_pAxisPoints or m_pSnubPoints, so lookups are valid only after it
 * has run. It also holds the golden-ratio group tables and the group centres that figures search
 * between.
 */
#include "figures/point_sets.h"

#include <cmath>

void CFigure::AddCorners(CVertex*& pVertex)
{
    static const float kHalf[2] = {-0.5f, 0.5f};
    // x varies fastest, so corner (x, y, z, w) lands at index 8 w + 4 z + 2 y + x, the layout
    // Corner reads.
    m_pCorners = pVertex;
    for (int w = 0; w < 2; ++w)
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    (pVertex++)->SetModel(kHalf[x], kHalf[y], kHalf[z], kHalf[w]);
}

void CFigure::AddAxisPoints(CVertex*& pVertex)
{
    static const float kUnit[2] = {-1.0f, 1.0f};
    m_pAxisPoints = pVertex;
    // Within each sign w comes first, giving index 4 S + (3 - A).
    for (float v : kUnit) {
        (pVertex++)->SetModel(0.0f, 0.0f, 0.0f, v);
        (pVertex++)->SetModel(0.0f, 0.0f, v, 0.0f);
        (pVertex++)->SetModel(0.0f, v, 0.0f, 0.0f);
        (pVertex++)->SetModel(v, 0.0f, 0.0f, 0.0f);
    }
}

CVertex* CFigure::Corner(int a, int b, int c, int d) const
{
    // Example: Corner(1, -1, 1, 0) gives bits 0101 = 5, the corner (+1/2, -1/2, +1/2, -1/2).
    return m_pCorners + (SignBit(d) << 3 | SignBit(c) << 2 | SignBit(b) << 1 | SignBit(a));
}

CVertex* CFigure::CornerAt(const int p[4]) const
{
    return Corner(p[0], p[1], p[2], p[3]);
}

CVertex* CFigure::AxisPoint(int nAxis, int nSign) const
{
    // Example: AxisPoint(0, 1) gives 4 + 3 = 7, the point +x.
    return m_pAxisPoints + (SignBit(nSign) << 2 | (3 - nAxis));
}

// ---- Golden-ratio groups --------------------------------------------------

const int kGroupRowTable[kGroupRows][4] = {{0, 3, 2, 1}, {1, 2, 3, 0}, {1, 3, 0, 2},
                                           {0, 2, 1, 3}, {2, 3, 1, 0}, {0, 1, 3, 2}};

const float kSignPairTable[kSignPairs][2] = {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}};

const int kSnubColumnOrder[kSnubPointsPerGroup][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {1, 0, 3, 2}, {1, 0, 3, 2}};

const float kSnubCSign[kSnubPointsPerGroup] = {+1, -1, +1, -1};

float GoldenA()
{
    return static_cast<float>((std::sqrt(5.0) + 1.0) / 4.0);
}

float GoldenC()
{
    return static_cast<float>((std::sqrt(5.0) - 1.0) / 4.0);
}

float SquaredDistance(const float a[4], const float b[4])
{
    float fSum = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const float fDiff = b[k] - a[k];
        fSum += fDiff * fDiff;
    }
    return fSum;
}

CGroupCentres::CGroupCentres()
{
    // Two coordinates of plus or minus sqrt(1/2) give each centre length 1.
    const float h = static_cast<float>(std::sqrt(0.5));
    for (int g = 0; g < kGroupCount; ++g) {
        const int* R = kGroupRowTable[GroupRow(g)];
        const float* s = kSignPairTable[GroupPair(g)];
        float* pCentre = m_aCentre[g];
        pCentre[R[0]] = s[0] * h;
        pCentre[R[1]] = s[1] * h;
        pCentre[R[2]] = 0.0f;
        pCentre[R[3]] = 0.0f;
    }
}

bool CGroupCentres::AreNeighbours(int nGroup1, int nGroup2) const
{
    // The 1.1 threshold separates squared distance 1 from the next value that occurs, 2.
    return SquaredDistance(m_aCentre[nGroup1], m_aCentre[nGroup2]) < 1.1f;
}

float CGroupCentres::SquaredDistanceTo(int nGroup, const float p[4]) const
{
    return SquaredDistance(m_aCentre[nGroup], p);
}

void CFigure::AddSnubPoints(CVertex*& pVertex)
{
    const float fValue[3] = {GoldenA(), kGoldenB, GoldenC()};
    m_pSnubPoints = pVertex;
    for (int nRow = 0; nRow < kGroupRows; ++nRow)
        for (int nPair = 0; nPair < kSignPairs; ++nPair)
            for (int k = 0; k < kSnubPointsPerGroup; ++k) {
                const int* R = kGroupRowTable[nRow];
                const float* s = kSignPairTable[nPair];
                const int* c = kSnubColumnOrder[k];
                float p[4];
                // R and c are permutations, so these four lines write every coordinate of p
                // exactly once.
                p[R[c[0]]] = s[c[0]] * fValue[0];
                p[R[c[1]]] = s[c[1]] * fValue[1];
                p[R[c[2]]] = kSnubCSign[k] * fValue[2];
                p[R[c[3]]] = 0.0f;
                (pVertex++)->SetModel(p);
            }
}

CVertex* CFigure::SnubPoint(int nRow, int nPair, int k) const
{
    // Example: row 2, pair 3, k 1 gives 32 + 12 + 1 = 45.
    return m_pSnubPoints + (nRow << 4 | nPair << 2 | k);
}
