#pragma once

#include "figures/mesh.h"

// The four-dimensional simplex: five points, every two of them joined,
// 10 edges of arccos(-1/4) (a little under 105 degrees), each cut into 30 arcs.
class C5Cell : public CFigure
{
public:
    C5Cell();

    // Places the five simplex points through the vertex cursor; the set
    // has no lookup, so no pointer is recorded.
    void AddSimplexPoints(CVertex*& pVertex);
};

// The 16-cell: the 8 axis points, each joined to the 6 that are not its
// opposite, 24 quarter circles cut into 14 arcs.
class C16Cell : public CFigure
{
public:
    C16Cell();
};

// The tesseract and the 16-cell drawn together: the tesseract's edges in
// colour 1, the 16-cell's in colour 0, all cut into 15 arcs.
class CTesseractCompound : public CFigure
{
public:
    CTesseractCompound();
};

// The 24-cell: corners and axis points, each point joined to its 8
// neighbours at distance 1, 96 edges of 60 degrees cut into 8 arcs.
class C24Cell : public CFigure
{
public:
    C24Cell();
};

// Creates the 16-cell's 24 base edges between the axis points of figure,
// colour 0, at the edge cursor; the compound reuses them.
void Create16CellEdges(const CFigure& figure, CEdge*& pEdge);
