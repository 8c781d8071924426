#pragma once

#include "figures/mesh.h"

struct CUniformShape;

// A figure of the uniform family as a mesh the viewer draws: the shape's
// vertices (rounded to float) and edges, each edge cut into arcs by the
// building protocol every figure follows, the count of segments from the
// edge's arc (SegmentsForChord).
class CUniformFigure : public CFigure
{
public:
    explicit CUniformFigure(const CUniformShape& shape);
};
