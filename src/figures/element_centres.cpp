/*
 * Collects the centres of one kind of a figure's elements as unit 4-vectors, each once, and maps
 * element kinds to and from their names. ElementCentres clears the output, then passes each
 * vertex, edge midpoint, face centre or cell centre through AddCentre, which scales it to length 1
 * and drops it if a kept centre already lies that close. Faces and cells are read only when the
 * elements have them. The name tables are indexed by the enum's value, so their order must follow
 * EElementKind.
 */
#include "figures/element_centres.h"

#include <cmath>
#include <cstring>

#include "figures/elements.h"

namespace {

const char* const kKindNames[kElementKinds] = {"vertex", "edge", "face", "cell"};
const char* const kKindPlurals[kElementKinds] = {"vertices", "edges", "2-faces", "cells"};

// Adds the centre, scaled to length 1, unless one found before lies
// within 1e-9 of it or it has no direction.
void AddCentre(const double* pPoint, std::vector<CElementCentre>* pCentres)
{
    double p[4];
    const double dLength =
        std::sqrt(pPoint[0] * pPoint[0] + pPoint[1] * pPoint[1] + pPoint[2] * pPoint[2] + pPoint[3] * pPoint[3]);
    // The negated test drops a NaN length as well as a zero one.
    if (!(dLength > 1e-9))
        return;
    for (int k = 0; k < 4; ++k)
        p[k] = pPoint[k] / dLength;
    for (const CElementCentre& c : *pCentres) {
        double dSquare = 0.0;
        for (int k = 0; k < 4; ++k)
            dSquare += (c.m_d[k] - p[k]) * (c.m_d[k] - p[k]);
        // A squared distance under 1e-18 is a distance under 1e-9; every kept centre is checked,
        // so the work grows with the square of the count.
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
    // The match is exact and case-sensitive; on failure *pKind is left untouched.
    for (int k = 0; k < kElementKinds; ++k)
        if (strName == kKindNames[k]) {
            *pKind = static_cast<EElementKind>(k);
            return true;
        }
    return false;
}

bool ElementCentres(const CFigureElements& elements, EElementKind eKind, std::vector<CElementCentre>* pCentres)
{
    pCentres->clear();
    switch (eKind) {
    case EElementKind::Vertex:
        for (int i = 0; i < elements.Vertices(); ++i)
            AddCentre(elements.Vertex(i), pCentres);
        break;
    case EElementKind::Edge:
        for (int k = 0; k < elements.Edges(); ++k) {
            double p[4];
            elements.EdgeMidpoint(k, p);
            AddCentre(p, pCentres);
        }
        break;
    case EElementKind::Face:
        if (elements.m_bHasFaces)
            for (int i = 0; i < elements.Faces(); ++i)
                AddCentre(elements.FaceCentre(i), pCentres);
        break;
    case EElementKind::Cell:
        if (elements.m_bHasFaces)
            for (int i = 0; i < elements.Cells(); ++i)
                AddCentre(elements.CellCentre(i), pCentres);
        break;
    }
    // A face or cell request on a figure without faces ends here with an empty list and false.
    return !pCentres->empty();
}
