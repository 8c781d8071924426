#include "figures/element_centres.h"

#include <cmath>
#include <cstring>

#include "figures/mesh.h"

PFN_FACE_CELL_CENTRES theFaceCellCentres = nullptr;

namespace {

const char* const kKindNames[kElementKinds] = {"vertex", "edge", "face", "cell"};
const char* const kKindPlurals[kElementKinds] = {"vertices", "edges", "2-faces", "cells"};

// Scales p to length 1; false for a vector too short to have a direction.
bool Normalize(double p[4])
{
    const double dLength = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
    if (!(dLength > 1e-9))
        return false;
    for (int k = 0; k < 4; ++k)
        p[k] /= dLength;
    return true;
}

// Adds the centre unless one found before lies within 1e-9 of it.
void AddCentre(double p[4], std::vector<CElementCentre>* pCentres)
{
    if (!Normalize(p))
        return;
    for (const CElementCentre& c : *pCentres) {
        double dSquare = 0.0;
        for (int k = 0; k < 4; ++k)
            dSquare += (c.m_d[k] - p[k]) * (c.m_d[k] - p[k]);
        if (dSquare < 1e-18)
            return;
    }
    CElementCentre centre;
    std::memcpy(centre.m_d, p, sizeof centre.m_d);
    pCentres->push_back(centre);
}

} // namespace

const char* ElementKindName(EElementKind eKind)
{
    return kKindNames[static_cast<int>(eKind)];
}

const char* ElementKindPlural(EElementKind eKind)
{
    return kKindPlurals[static_cast<int>(eKind)];
}

bool ParseElementKind(const std::string& strName, EElementKind* pKind)
{
    for (int k = 0; k < kElementKinds; ++k)
        if (strName == kKindNames[k]) {
            *pKind = static_cast<EElementKind>(k);
            return true;
        }
    return false;
}

bool FindElementCentres(const CFigure& figure, EElementKind eKind, std::vector<CElementCentre>* pCentres)
{
    pCentres->clear();
    switch (eKind) {
    case EElementKind::Vertex:
        // The base vertices are the figure's own; the rest are points of
        // its arcs.
        for (int i = 0; i < figure.m_nBaseVertices; ++i) {
            const float* m = figure.m_pVertices[i].m_fModel;
            double p[4] = {m[0], m[1], m[2], m[3]};
            AddCentre(p, pCentres);
        }
        break;
    case EElementKind::Edge:
        // Base edge k keeps its far end; once cut, its near end is where the
        // first piece of its chain starts (the pieces follow the base edges,
        // m_nSegments - 1 for each).
        for (int k = 0; k < figure.m_nBaseEdges; ++k) {
            const CEdge& base = figure.m_pEdges[k];
            const CVertex* pFrom =
                figure.m_nSegments > 1 ? figure.m_pEdges[figure.m_nBaseEdges + k * (figure.m_nSegments - 1)].m_pFrom
                                       : base.m_pFrom;
            double p[4];
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<double>(pFrom->m_fModel[c]) + base.m_pTo->m_fModel[c];
            // The midpoint of the arc: opposite ends have none.
            AddCentre(p, pCentres);
        }
        break;
    case EElementKind::Face:
    case EElementKind::Cell:
        if (theFaceCellCentres == nullptr || !theFaceCellCentres(figure, eKind, pCentres))
            pCentres->clear();
        break;
    }
    return !pCentres->empty();
}
