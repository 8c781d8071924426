#pragma once

// The centres of a figure's elements of one dimension, as points of the
// unit 3-sphere: its vertices, the midpoints of its edges' great arcs, the
// centres of its 2-faces and of its cells (figures/elements.h). An
// element-first view turns one of them onto the 4-D eye's axis.

#include <string>
#include <vector>

struct CFigureElements;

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

// The centres of the elements of eKind, each once (centres closer than
// 1e-9 to one found before are the same element seen twice: a compound's
// shared points), in the elements' order. False, with pCentres empty, when
// the figure has none of that kind.
bool ElementCentres(const CFigureElements& elements, EElementKind eKind, std::vector<CElementCentre>* pCentres);
