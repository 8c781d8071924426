#include "figures/classic_polytopes.h"

#include <cmath>

#include "figures/tesseract.h"

// ---- 5-cell --------------------------------------------------------------

void C5Cell::AddSimplexPoints(CVertex*& pVertex)
{
    // With a^2 = 10/16, b^2 = 5/16 and w = +-1/4 or -1 every point has
    // length 1 and every two of them have the dot product -1/4.
    const float a = static_cast<float>(std::sqrt(10.0) / 4);
    const float b = static_cast<float>(std::sqrt(5.0) / 4);
    (pVertex++)->SetModel(0.0f, -a, b, 0.25f);
    (pVertex++)->SetModel(0.0f, a, b, 0.25f);
    (pVertex++)->SetModel(a, 0.0f, -b, 0.25f);
    (pVertex++)->SetModel(-a, 0.0f, -b, 0.25f);
    (pVertex++)->SetModel(0.0f, 0.0f, 0.0f, -1.0f);
}

C5Cell::C5Cell()
{
    m_nBaseVertices = 5;
    m_nBaseEdges = 10;
    m_nSegments = 30;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddSimplexPoints(pVertex);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < i; ++j)
            (pEdge++)->Set(&m_pVertices[i], &m_pVertices[j], 0);
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

// ---- 16-cell -------------------------------------------------------------

void Create16CellEdges(const CFigure& figure, CEdge*& pEdge)
{
    // Each coordinate plane holds one great circle through four axis
    // points; its four edges run once around it: -a, -b, +a, +b, -a.
    static const int kPlanes[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& plane : kPlanes) {
        const int a = plane[0];
        const int b = plane[1];
        (pEdge++)->Set(figure.AxisPoint(a, 0), figure.AxisPoint(b, 0), 0);
        (pEdge++)->Set(figure.AxisPoint(b, 0), figure.AxisPoint(a, 1), 0);
        (pEdge++)->Set(figure.AxisPoint(a, 1), figure.AxisPoint(b, 1), 0);
        (pEdge++)->Set(figure.AxisPoint(b, 1), figure.AxisPoint(a, 0), 0);
    }
}

C16Cell::C16Cell()
{
    m_nBaseVertices = 8;
    m_nBaseEdges = 24;
    m_nSegments = 14;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddAxisPoints(pVertex);
    Create16CellEdges(*this, pEdge);
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

// ---- Tesseract/16-cell compound ------------------------------------------

CTesseractCompound::CTesseractCompound()
{
    m_nBaseVertices = 24;
    m_nBaseEdges = 56;
    m_nSegments = 15;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddCorners(pVertex);
    AddAxisPoints(pVertex);
    CreateTesseractEdges(*this, pEdge);
    Create16CellEdges(*this, pEdge);
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

// ---- 24-cell -------------------------------------------------------------

namespace {

// Three edges p -> q -> r -> s, half a great circle in 60-degree steps.
void CreateChain(CVertex* p, CVertex* q, CVertex* r, CVertex* s, CEdge*& pEdge)
{
    (pEdge++)->Set(p, q, 0);
    (pEdge++)->Set(q, r, 0);
    (pEdge++)->Set(r, s, 0);
}

} // namespace

C24Cell::C24Cell()
{
    m_nBaseVertices = 24;
    m_nBaseEdges = 96;
    m_nSegments = 8;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddCorners(pVertex);
    AddAxisPoints(pVertex);
    // Each chain crosses one tesseract edge, from its -1/2 corner to its
    // +1/2 corner, between the two axis points of the edge's direction:
    // so every corner-corner and every axis-corner pair at distance 1 is
    // joined exactly once.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                CreateChain(AxisPoint(3, 0), Corner(i, j, k, 0), Corner(i, j, k, 1), AxisPoint(3, 1), pEdge);
                CreateChain(AxisPoint(2, 0), Corner(i, j, 0, k), Corner(i, j, 1, k), AxisPoint(2, 1), pEdge);
                CreateChain(AxisPoint(1, 0), Corner(i, 0, j, k), Corner(i, 1, j, k), AxisPoint(1, 1), pEdge);
                CreateChain(AxisPoint(0, 0), Corner(0, i, j, k), Corner(1, i, j, k), AxisPoint(0, 1), pEdge);
            }
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}
