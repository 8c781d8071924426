#pragma once

// The figure of the uniform family on screen, held beside the catalogue of
// twelve: built the first time it is chosen, kept while it stays current,
// freed when another figure is chosen. Nothing of the twelve changes.

#include <string>

#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"

class CFigure;

class CUniformHolder
{
public:
    CFigure* m_pFigure; // null while none is held
    CUniformChoice m_choice;
    int m_nBaseVertices; // before the edges are cut into arcs
    int m_nBaseEdges;
    double m_dChord;       // the edges' chord at circumradius 1
    int m_nSerial;         // counts the figures built, so that a new one is told from the last
    int m_nEdgeClasses;    // the classes the figure's edges come in (uniform_shape.h)
    unsigned m_nClassMask; // the classes drawn: bit k for class k

    CUniformHolder();
    ~CUniformHolder();
    CUniformHolder(const CUniformHolder&) = delete;
    CUniformHolder& operator=(const CUniformHolder&) = delete;

    // Builds the chosen figure in place of the one held (unless it is the
    // one held). False with the reason for a diagram that is not uniform;
    // when memory runs out std::bad_alloc passes on and the holder keeps
    // what it held.
    // nClassMask thins the figure to the edges of those classes (a mask
    // that holds none of its classes draws them all).
    bool Hold(const CUniformChoice& choice, std::string* pError, unsigned nClassMask = kAllEdgeClasses);
    void Clear();

    // The width of the nearest pens for the figure held: the twelve's 20
    // for long edges, narrower as the edges shorten (30 pixels per unit of
    // chord, at least 2), so that a figure of many short edges does not
    // melt into a white mass; the star polychora kStarPenWidth.
    int PenWidth() const;
};
