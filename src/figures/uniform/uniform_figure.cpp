/*
 * Turns a CUniformShape into a drawable mesh: each vertex is copied as float, each edge is linked
 * to its two vertices, and then every edge is cut into SegmentsForChord pieces.
 */
#include "figures/uniform/uniform_figure.h"

#include "figures/uniform/uniform_shape.h"

CUniformFigure::CUniformFigure(const CUniformShape& shape)
{
    m_nBaseVertices = shape.Vertices();
    m_nBaseEdges = shape.Edges();
    m_nSegments = SegmentsForChord(shape.Chord());
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    for (int i = 0; i < m_nBaseVertices; ++i) {
        const double* p = shape.Vertex(i);
        (pVertex++)->SetModel(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                              static_cast<float>(p[3]));
    }
    // Each edge points into m_pVertices by the shape's vertex index, so the vertices must be in
    // place first.
    for (const CUniformEdge& edge : shape.m_edges)
        (pEdge++)->Set(m_pVertices + edge.m_nFrom, m_pVertices + edge.m_nTo, edge.m_nColor);
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}
