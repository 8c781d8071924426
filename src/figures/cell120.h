#pragma once

#include "figures/mesh.h"

class CGroupCentres;

// The 120-cell: the 16 corners, the 8 axis points and three families of its
// own, 600 points joined by 1200 edges of 15.5 degrees, each cut into 2 arcs.
// It shares the golden-ratio groups of the 600-cell: family A holds 8 points
// per group, families B and C three quartets of 4 (C only in rows 0 and 1).
// Edges come from a fixed pattern and from searches confined to the points
// near a group, never from testing all pairs.
class C120Cell : public CFigure
{
public:
    CVertex* m_pFamilyA;
    CVertex* m_pFamilyB;
    CVertex* m_pFamilyC;

    C120Cell();

    void AddFamilyA(CVertex*& pVertex);
    void AddFamilyB(CVertex*& pVertex);
    void AddFamilyC(CVertex*& pVertex);
    CVertex* FamilyA(int nRow, int nPair, int k) const;
    // A j of 0 to 11 with quartet 0 reaches every point of the group.
    CVertex* FamilyB(int nRow, int nPair, int nQuartet, int j) const;
    CVertex* FamilyC(int nRow, int nPair, int nQuartet, int j) const;

    // Each search appends one edge to the first candidate whose squared
    // distance lies below 0.075, just above an edge's 0.0729 and far below
    // the next distance, 0.191; exactly one candidate ever qualifies, so
    // stopping at the first loses nothing.
    void JoinNearestCorner(CEdge*& pEdge, CVertex* pPoint);
    void JoinFamilyAGroups(CEdge*& pEdge, int nRow1, int nPair1, int nRow2, int nPair2);
    void JoinNearestFamilyB(CEdge*& pEdge, CVertex* pPoint, int nRow, int nPair);

private:
    // The 720 edges inside each group between families A and B.
    void CreatePatternEdges(CEdge*& pEdge);
    // The 96 edges of family C to the axis points and the corners.
    void JoinFamilyCToAxesAndCorners(CEdge*& pEdge);
    // The 96 edges between family-A points of neighbouring groups.
    void JoinNeighbourFamilyAGroups(CEdge*& pEdge, const CGroupCentres& centres);
    // The 288 edges of family C to family B through the group centres near
    // each family-C point.
    void JoinFamilyCToFamilyB(CEdge*& pEdge, const CGroupCentres& centres);
};
