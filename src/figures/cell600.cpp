#include "figures/cell600.h"

#include "figures/point_sets.h"

C600Cell::C600Cell()
{
    m_nBaseVertices = 120;
    m_nBaseEdges = 720;
    m_nSegments = 3;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddCorners(pVertex);
    AddAxisPoints(pVertex);
    AddSnubPoints(pVertex);
    CreateGroupEdges(pEdge);
    JoinNeighbourGroups(pEdge);
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

void C600Cell::CreateGroupEdges(CEdge*& pEdge)
{
    for (int nRow = 0; nRow < kGroupRows; ++nRow)
        for (int nPair = 0; nPair < kSignPairs; ++nPair) {
            const int* R = kGroupRowTable[nRow];
            const float* s = kSignPairTable[nPair];
            CVertex* G = SnubPoint(nRow, nPair, 0);

            // The four points of a group are mutually adjacent.
            for (int a = 0; a < 3; ++a)
                for (int b = a + 1; b < 4; ++b)
                    (pEdge++)->Set(G + a, G + b, 0);

            // Points 0 and 1 carry A on R[0], next to that axis point.
            CVertex* pAxis1 = AxisPoint(R[0], static_cast<int>(s[0]));
            (pEdge++)->Set(G + 0, pAxis1, 0);
            (pEdge++)->Set(G + 1, pAxis1, 0);

            // Each point is next to the two corners that share the signs of
            // its three non-zero coordinates.
            for (int k = 0; k < 4; ++k) {
                const int* c = kSnubColumnOrder[k];
                int W[4];
                W[R[c[0]]] = static_cast<int>(s[c[0]]);
                W[R[c[1]]] = static_cast<int>(s[c[1]]);
                W[R[c[2]]] = static_cast<int>(kSnubCSign[k]);
                W[R[c[3]]] = -1;
                (pEdge++)->Set(G + k, CornerAt(W), 0);
                W[R[c[3]]] = +1;
                (pEdge++)->Set(G + k, CornerAt(W), 0);
            }

            // Points 2 and 3 carry A on R[1].
            CVertex* pAxis2 = AxisPoint(R[1], static_cast<int>(s[1]));
            (pEdge++)->Set(G + 2, pAxis2, 0);
            (pEdge++)->Set(G + 3, pAxis2, 0);
        }
}

void C600Cell::JoinNeighbourGroups(CEdge*& pEdge)
{
    const CGroupCentres centres;
    for (int i = 0; i < kGroupCount; ++i)
        for (int j = i + 1; j < kGroupCount; ++j)
            if (centres.AreNeighbours(i, j))
                JoinSnubGroups(pEdge, GroupRow(i), GroupPair(i), GroupRow(j), GroupPair(j));
}

void C600Cell::JoinSnubGroups(CEdge*& pEdge, int nRow1, int nPair1, int nRow2, int nPair2)
{
    // Every pair is tested: an edge has squared length 0.382, the next
    // distance between golden-ratio points is 1.
    CVertex* P = SnubPoint(nRow1, nPair1, 0);
    CVertex* Q = SnubPoint(nRow2, nPair2, 0);
    for (int a = 0; a < kSnubPointsPerGroup; ++a)
        for (int b = 0; b < kSnubPointsPerGroup; ++b)
            if (SquaredDistance(P[a].m_fModel, Q[b].m_fModel) < 0.52f)
                (pEdge++)->Set(P + a, Q + b, 0);
}
