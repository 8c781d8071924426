#include "figures/elements.h"

#include <cmath>
#include <cstring>

#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "figures/stars/star_polychora.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"

void CFigureElements::EdgeMidpoint(int k, double p[4]) const
{
    const double* a = Vertex(EdgeFrom(k));
    const double* b = Vertex(EdgeTo(k));
    double dLength = 0;
    for (int i = 0; i < 4; ++i) {
        p[i] = a[i] + b[i];
        dLength += p[i] * p[i];
    }
    dLength = std::sqrt(dLength);
    // No edge of a figure joins opposite points; should one, its midpoint
    // is taken as its first end rather than divided by zero.
    for (int i = 0; i < 4; ++i)
        p[i] = dLength > 0 ? p[i] / dLength : a[i];
}

void MeshSkeleton(const CFigure& figure, CFigureElements* pElements)
{
    CFigureElements e;
    e.m_adVertices.reserve(4 * static_cast<size_t>(figure.m_nBaseVertices));
    for (int i = 0; i < figure.m_nBaseVertices; ++i) {
        const float* f = figure.m_pVertices[i].m_fModel;
        const double dLength =
            std::sqrt(double{f[0]} * f[0] + double{f[1]} * f[1] + double{f[2]} * f[2] + double{f[3]} * f[3]);
        for (int k = 0; k < 4; ++k)
            e.m_adVertices.push_back(f[k] / dLength);
    }
    // Cutting leaves base edge k as the last piece of its chain; the chain's
    // first new edge, among those appended after the base edges, starts
    // where the edge started.
    const int nPieces = figure.m_nSegments - 1;
    for (int k = 0; k < figure.m_nBaseEdges; ++k) {
        const CEdge& last = figure.m_pEdges[k];
        const CEdge& first = nPieces > 0 ? figure.m_pEdges[figure.m_nBaseEdges + k * nPieces] : last;
        e.m_anEdges.push_back(static_cast<int>(first.m_pFrom - figure.m_pVertices));
        e.m_anEdges.push_back(static_cast<int>(last.m_pTo - figure.m_pVertices));
    }
    *pElements = std::move(e);
}

namespace {

// The part of a figure made by the vertices [nFirst, nFirst + nCount) and
// the edges of colour scheme nColor, numbered from 0.
CFigureElements Part(const CFigureElements& whole, int nFirst, int nCount, int nColor, const CFigure& figure)
{
    CFigureElements part;
    part.m_adVertices.assign(whole.m_adVertices.begin() + 4 * nFirst,
                             whole.m_adVertices.begin() + 4 * (nFirst + nCount));
    for (int k = 0; k < whole.Edges(); ++k)
        if (figure.m_pEdges[k].m_nColor == nColor) {
            part.m_anEdges.push_back(whole.EdgeFrom(k) - nFirst);
            part.m_anEdges.push_back(whole.EdgeTo(k) - nFirst);
        }
    return part;
}

void AppendElements(const CFigureElements& part, int nFirst, CFigureElements* pWhole)
{
    for (std::vector<int> face : part.m_faces) {
        for (int& v : face)
            v += nFirst;
        pWhole->m_faces.push_back(std::move(face));
    }
    pWhole->m_adFaceCentres.insert(pWhole->m_adFaceCentres.end(), part.m_adFaceCentres.begin(),
                                   part.m_adFaceCentres.end());
    pWhole->m_adCellCentres.insert(pWhole->m_adCellCentres.end(), part.m_adCellCentres.begin(),
                                   part.m_adCellCentres.end());
}

// Vertices that were rounded to float lie off their planes by a few units
// of float rounding.
constexpr double kFloatTolerance = 1e-6;
constexpr double kDoubleTolerance = 1e-9;

bool IsSlot(int nSlot, const char* pszFileName)
{
    return std::strcmp(kFigureTable[nSlot].m_pszFileName, pszFileName) == 0;
}

} // namespace

void SlotElements(int nSlot, const CFigure& figure, CFigureElements* pElements)
{
    MeshSkeleton(figure, pElements);
    if (IsSlot(nSlot, "compound")) {
        // Its 16 corners and the tesseract's edges (scheme 1), then its 8
        // axis points and the 16-cell's edges (scheme 0).
        CFigureElements tesseract = Part(*pElements, 0, 16, 1, figure);
        CFigureElements cell16 = Part(*pElements, 16, 8, 0, figure);
        FindConvexElements(&tesseract, kFloatTolerance);
        FindConvexElements(&cell16, kFloatTolerance);
        AppendElements(tesseract, 0, pElements);
        AppendElements(cell16, 16, pElements);
        pElements->m_bHasFaces = true;
        return;
    }
    const char* const apszPolytopes[] = {"16-cell", "tesseract", "24-cell", "600-cell", "120-cell", "5-cell"};
    for (const char* pszName : apszPolytopes)
        if (IsSlot(nSlot, pszName)) {
            FindConvexElements(pElements, kFloatTolerance);
            return;
        }
    // The arrangements of circles: vertices and edges only.
    pElements->m_bHasFaces = false;
}

void UniformElements(const CUniformShape& shape, CFigureElements* pElements)
{
    CFigureElements e;
    e.m_adVertices = shape.m_adVertices;
    for (const CUniformEdge& edge : shape.m_edges) {
        e.m_anEdges.push_back(edge.m_nFrom);
        e.m_anEdges.push_back(edge.m_nTo);
    }
    FindConvexElements(&e, kDoubleTolerance);
    *pElements = std::move(e);
}

void FamilyElements(const CUniformChoice& choice, const CUniformShape& shape, CFigureElements* pElements)
{
    if (choice.m_strGroup == kStarGroup)
        for (int i = 0; i < kStarPolychora; ++i)
            if (choice.m_strName == kStarTable[i].m_pszName) {
                StarElements(i, shape, pElements);
                return;
            }
    UniformElements(shape, pElements);
}

std::string ElementCount(const CFigureElements& elements, bool bCells)
{
    if (!elements.m_bHasFaces)
        return "-";
    return std::to_string(bCells ? elements.Cells() : elements.Faces());
}
