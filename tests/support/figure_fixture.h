#pragma once

#include "figures/mesh.h"

// A figure whose counts and base points a test sets by hand, built through
// the same protocol as the figure classes.
class CHandFigure : public CFigure
{
public:
    CHandFigure(int nBaseVertices, int nBaseEdges, int nSegments)
    {
        m_nBaseVertices = nBaseVertices;
        m_nBaseEdges = nBaseEdges;
        m_nSegments = nSegments;
        Allocate();
    }
};

inline int IndexOf(const CFigure& figure, const CVertex* v)
{
    return static_cast<int>(v - figure.m_pVertices);
}

inline int IndexOf(const CFigure& figure, const CEdge* e)
{
    return static_cast<int>(e - figure.m_pEdges);
}
