#pragma once

#include "figures/mesh.h"

// The tesseract: the 16 corner points joined along the four axes,
// 32 edges of 60 degrees, each cut into 15 arcs.
class CTesseract : public CFigure
{
public:
    CTesseract();
};

// Creates the tesseract's 32 base edges between the corners of figure,
// colour 1, at the edge cursor; the compound reuses them.
void CreateTesseractEdges(const CFigure& figure, CEdge*& pEdge);
