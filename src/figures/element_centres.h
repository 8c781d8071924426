#pragma once

// The centres of a figure's elements of one dimension, as points of the
// unit 3-sphere: its vertices, the midpoints of its edges' great arcs, the
// centres of its 2-faces and of its cells, each pushed out to the sphere.
// An element-first view turns one of them onto the 4-D eye's axis.

#include <string>
#include <vector>

class CFigure;

enum class EElementKind
{
    Vertex,
    Edge,
    Face,
    Cell,
};

constexpr int kElementKinds = 4;

// A unit vector of four-dimensional space, in double.
struct CElementCentre
{
    double m_d[4];
};

// "vertex", "edge", "face", "cell".
const char* ElementKindName(EElementKind eKind);
// The plural for notes: "vertices", "edges", "2-faces", "cells".
const char* ElementKindPlural(EElementKind eKind);
// Reads one of the names ElementKindName gives; false for any other text.
bool ParseElementKind(const std::string& strName, EElementKind* pKind);

// Where the faces and cells of a figure come from: the figure's own
// construction, which only the figures that have them know. The mesh alone
// holds vertices and edges.
typedef bool (*PFN_FACE_CELL_CENTRES)(const CFigure& figure, EElementKind eKind,
                                      std::vector<CElementCentre>* pCentres);
extern PFN_FACE_CELL_CENTRES theFaceCellCentres;

// The centres of figure's elements of eKind, each once (centres closer than
// 1e-9 to one found before are the same element seen twice), in the order
// of the elements in the figure: vertices by index, edges by their base
// edge's index. False, with pCentres empty, when the figure has none of
// that kind or they are not known.
bool FindElementCentres(const CFigure& figure, EElementKind eKind, std::vector<CElementCentre>* pCentres);
