#pragma once

#include "figures/mesh.h"

// The twelve points of a regular icosahedron in the hyperplane w = 0, each
// joined to both poles (0, 0, 0, -1) and (0, 0, 0, +1) by a quarter circle:
// 12 meridians from pole to pole, every quarter cut into 17 arcs.
class CIcosaMeridians : public CFigure
{
public:
    CIcosaMeridians();
};

// The icosahedron's 30 edges drawn on five 2-spheres of constant w (w = 0,
// +-2/sqrt 13 and +-0.8); each edge is an arc of a great circle of its own
// layer, cut into 8 pieces by CEdge::SubdivideAtLevel.
class CIcosaLayers : public CFigure
{
public:
    CIcosaLayers();
};
