#include "figures/tesseract.h"

void CreateTesseractEdges(const CFigure& figure, CEdge*& pEdge)
{
    // Each edge runs from the +1/2 corner of its varying coordinate to the
    // -1/2 corner, in the order w, z, y, x.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                (pEdge++)->Set(figure.Corner(i, j, k, 1), figure.Corner(i, j, k, 0), 1);
                (pEdge++)->Set(figure.Corner(i, j, 1, k), figure.Corner(i, j, 0, k), 1);
                (pEdge++)->Set(figure.Corner(i, 1, j, k), figure.Corner(i, 0, j, k), 1);
                (pEdge++)->Set(figure.Corner(1, i, j, k), figure.Corner(0, i, j, k), 1);
            }
}

CTesseract::CTesseract()
{
    m_nBaseVertices = 16;
    m_nBaseEdges = 32;
    m_nSegments = 15;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddCorners(pVertex);
    CreateTesseractEdges(*this, pEdge);
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}
