#pragma once

#include "figures/mesh.h"

// The 600-cell: the 16 corners, the 8 axis points and the 96 golden-ratio
// points, 720 edges of 36 degrees, each cut into 3 arcs. Its edges come
// from a fixed pattern around each golden-ratio group and from distance
// tests between neighbouring groups only, never from testing all pairs.
class C600Cell : public CFigure
{
public:
    C600Cell();

    // Appends an edge for every pair of points, one from each group, that
    // lies closer than an edge and a half: three for neighbouring groups.
    void JoinSnubGroups(CEdge*& pEdge, int nRow1, int nPair1, int nRow2, int nPair2);

private:
    // The 18 edges of each group: 6 inside it, 4 to axis points and 8 to
    // corners; 432 in all.
    void CreateGroupEdges(CEdge*& pEdge);
    // The 288 edges between the 96 pairs of neighbouring groups.
    void JoinNeighbourGroups(CEdge*& pEdge);
};
