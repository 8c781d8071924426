#pragma once

#include "figures/mesh.h"

// Two great circles in completely orthogonal planes (x-y in colour 1, z-w
// in colour 0), linked once; each is four quarter circles cut into 20 arcs.
class CLinkedCircles : public CFigure
{
public:
    CLinkedCircles();
};

// Four Clifford-parallel great hexagons through the 24 points of the
// 24-cell, each point on exactly one of them; 60-degree edges in 20 arcs.
class CGreatHexagons : public CFigure
{
public:
    CGreatHexagons();
};

// A 16 x 16 grid on the Clifford torus, (cos a, sin a, cos b, sin b) / sqrt 2,
// joined along both angles into 32 small circles; every edge is cut in two.
class CTorusGrid : public CFigure
{
public:
    int m_nGrid; // grid steps per quarter turn

    CTorusGrid();

    // The grid point of quarter turns a (along alpha) and b (along beta) and
    // fine steps c and d; a step of m_nGrid carries into the next quarter
    // turn, and the fourth quarter turn wraps back to the first.
    CVertex* TorusPoint(int a, int b, int c, int d) const;
};
