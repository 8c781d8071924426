#include "figures/icosahedral.h"

#include <cmath>

namespace {

constexpr int kIcosahedronPoints = 12;
constexpr int kIcosahedronEdges = 30;

// Places the icosahedron points P0 to P11: for each of three cyclic
// placements of a coordinate pair, the four sign combinations of (a, b),
// a = 1 / sqrt(1 + phi^2) and b = phi / sqrt(1 + phi^2).
void AddIcosahedronPoints(CVertex*& pVertex)
{
    const double s = std::sqrt(5.0);
    const float a = static_cast<float>(2.0 / std::sqrt(2.0 * s + 10.0));
    const float b = static_cast<float>(2.0 / std::sqrt(10.0 - 2.0 * s));
    const float aSignPairs[4][2] = {{-a, -b}, {a, -b}, {-a, b}, {a, b}};
    static const int kPlacements[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& placement : kPlacements)
        for (const auto& pair : aSignPairs) {
            float p[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            p[placement[0]] = pair[0];
            p[placement[1]] = pair[1];
            (pVertex++)->SetModel(p);
        }
}

} // namespace

// ---- Meridians -----------------------------------------------------------

CIcosaMeridians::CIcosaMeridians()
{
    m_nBaseVertices = 2 + kIcosahedronPoints;
    m_nBaseEdges = 2 * kIcosahedronPoints;
    m_nSegments = 17;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    CVertex* const pSouth = pVertex;
    (pVertex++)->SetModel(0.0f, 0.0f, 0.0f, -1.0f);
    CVertex* const pNorth = pVertex;
    (pVertex++)->SetModel(0.0f, 0.0f, 0.0f, 1.0f);
    CVertex* const pPoints = pVertex;
    AddIcosahedronPoints(pVertex);
    for (int i = 0; i < kIcosahedronPoints; ++i) {
        (pEdge++)->Set(pSouth, &pPoints[i], 0);
        (pEdge++)->Set(pNorth, &pPoints[i], 0);
    }
    SubdivideBaseEdges(pVertex, pEdge);
    FinishBuilding(pVertex, pEdge);
}

// ---- Layers --------------------------------------------------------------

namespace {

constexpr int kLayers = 5;
constexpr int kLayerSteps = 2; // layer pairs on either side of w = 0

// Neighbours on the icosahedron are 2 - 2/sqrt 5 = 1.10557 apart in squared
// distance, the next pairs 2.89443: 1.11 separates them with room to spare.
bool AreNeighbours(const CVertex& p, const CVertex& q)
{
    double dSum = 0.0;
    for (int c = 0; c < 4; ++c) {
        const float fDiff = p.m_fModel[c] - q.m_fModel[c];
        dSum += static_cast<double>(fDiff) * fDiff;
    }
    return static_cast<float>(dSum) < 1.11f;
}

} // namespace

CIcosaLayers::CIcosaLayers()
{
    m_nBaseVertices = kLayers * kIcosahedronPoints;
    m_nBaseEdges = kLayers * kIcosahedronEdges;
    m_nSegments = 8;
    Allocate();

    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    AddIcosahedronPoints(pVertex);

    bool abNeighbours[kIcosahedronPoints][kIcosahedronPoints];
    for (int i = 0; i < kIcosahedronPoints; ++i)
        for (int j = 0; j < i; ++j)
            abNeighbours[i][j] = AreNeighbours(m_pVertices[i], m_pVertices[j]);

    // The other layers are the icosahedron lifted to the raw heights
    // -+2/3 and -+4/3 and pushed back onto the 3-sphere, which shrinks it;
    // a layer's level is the w that normalising leaves.
    float afLevel[kLayers] = {0.0f};
    int anColor[kLayers] = {1};
    int nMade = 1;
    for (int g = 0; g < kLayerSteps; ++g)
        for (int nSign = -1; nSign <= 1; nSign += 2) {
            const float h = static_cast<float>(static_cast<double>(g + 1) / (kLayerSteps + 1) * 2 * nSign);
            for (int k = 0; k < kIcosahedronPoints; ++k) {
                pVertex->CopyModel(m_pVertices[k]);
                pVertex->m_fModel[3] = h;
                pVertex->Normalize();
                ++pVertex;
            }
            afLevel[nMade] = pVertex[-1].m_fModel[3];
            anColor[nMade] = g & 1;
            ++nMade;
        }

    for (int nLayer = 0; nLayer < kLayers; ++nLayer) {
        CVertex* const pLayer = m_pVertices + kIcosahedronPoints * nLayer;
        for (int i = 0; i < kIcosahedronPoints; ++i)
            for (int j = 0; j < i; ++j)
                if (abNeighbours[i][j])
                    (pEdge++)->Set(&pLayer[i], &pLayer[j], anColor[nLayer]);
    }
    // Cut on the layer's own 2-sphere, so that each edge is an arc of a
    // great circle of its layer rather than of the 3-sphere.
    for (int nLayer = 0; nLayer < kLayers; ++nLayer)
        for (int k = 0; k < kIcosahedronEdges; ++k)
            m_pEdges[kIcosahedronEdges * nLayer + k].SubdivideAtLevel(m_nSegments, pVertex, pEdge, afLevel[nLayer]);
    FinishBuilding(pVertex, pEdge);
}

// ---- Cutting an edge on a layer ------------------------------------------

// A layer's edges are arcs of great circles of the layer's own 2-sphere, not
// of the 3-sphere: the blended points are pushed out in x-y-z only, to the
// layer's radius, and keep the layer's w exactly.
void CEdge::SubdivideAtLevel(int nCount, CVertex*& pVertex, CEdge*& pEdge, float fLevel)
{
    CVertex* const pFrom = m_pFrom;
    CVertex* pPrev = pFrom;
    const float fRadius = static_cast<float>(std::sqrt(1.0 - static_cast<double>(fLevel) * fLevel));
    for (int i = 1; i < nCount; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / nCount);
        pVertex->Lerp(*pFrom, *m_pTo, t);
        const float* v = pVertex->m_fModel;
        const float fSpan = static_cast<float>(std::sqrt(
            static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] + static_cast<double>(v[2]) * v[2]));
        pVertex->Scale(static_cast<float>(static_cast<double>(fRadius) / fSpan));
        pVertex->m_fModel[3] = fLevel;
        pEdge->Set(pPrev, pVertex, m_nColor);
        pPrev = pVertex;
        ++pVertex;
        ++pEdge;
    }
    m_pFrom = pPrev;
}
