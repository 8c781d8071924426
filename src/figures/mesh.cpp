#include "figures/mesh.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/verify.h"

// ---- CVertex: model coordinates ------------------------------------------

void CVertex::SetModel(float x, float y, float z, float w)
{
    m_fModel[0] = x;
    m_fModel[1] = y;
    m_fModel[2] = z;
    m_fModel[3] = w;
}

void CVertex::SetModel(const float p[4])
{
    SetModel(p[0], p[1], p[2], p[3]);
}

void CVertex::CopyModel(const CVertex& v)
{
    SetModel(v.m_fModel);
}

void CVertex::Lerp(const CVertex& a, const CVertex& b, float t)
{
    const float u = static_cast<float>(1.0 - t);
    for (int k = 0; k < 4; ++k)
        m_fModel[k] =
            static_cast<float>(static_cast<double>(a.m_fModel[k]) * u + static_cast<double>(b.m_fModel[k]) * t);
}

float CVertex::Length() const
{
    double sum = 0.0;
    for (float c : m_fModel)
        sum += static_cast<double>(c) * c;
    return static_cast<float>(std::sqrt(sum));
}

void CVertex::Divide(float f)
{
    for (float& c : m_fModel)
        c = static_cast<float>(static_cast<double>(c) / f);
}

void CVertex::Scale(float f)
{
    for (float& c : m_fModel)
        c = static_cast<float>(static_cast<double>(c) * f);
}

void CVertex::Normalize()
{
    const float len = Length();
    if (len == 0.0f)
        SetModel(1.0f, 0.0f, 0.0f, 0.0f);
    else
        Divide(len);
}

// ---- CVertex: incidence list ---------------------------------------------

void CVertex::AddLink(CEdge* pEdge)
{
    m_pLinks = new CEdgeLink(pEdge, m_pLinks);
}

void CVertex::FreeLinks()
{
    delete m_pLinks;
    m_pLinks = nullptr;
}

// ---- CEdge ---------------------------------------------------------------

void CEdge::Set(CVertex* pFrom, CVertex* pTo, int nColor)
{
    m_pFrom = pFrom;
    m_pTo = pTo;
    m_nColor = nColor;
}

void CEdge::Subdivide(int nCount, CVertex*& pVertex, CEdge*& pEdge)
{
    // The new points are spread evenly along the chord and pushed out onto
    // the sphere, always blending the edge's ends as they were on entry.
    CVertex* const pFrom = m_pFrom;
    CVertex* pPrev = pFrom;
    for (int i = 1; i < nCount; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / nCount);
        pVertex->Lerp(*pFrom, *m_pTo, t);
        pVertex->Normalize();
        pEdge->Set(pPrev, pVertex, m_nColor);
        pPrev = pVertex;
        ++pVertex;
        ++pEdge;
    }
    m_pFrom = pPrev;
}

void CEdge::LinkEnds()
{
    m_pFrom->AddLink(this);
    m_pTo->AddLink(this);
}

// ---- CFigure -------------------------------------------------------------

namespace {

// A figure's storage: one block obtained through the general allocator,
// so that running out of memory raises std::bad_alloc like any other
// allocation, and filled with zeros, the records' initial state.
void* ObtainZeroedBlock(std::size_t nBytes)
{
    void* p = ::operator new(nBytes);
    std::memset(p, 0, nBytes);
    return p;
}

} // namespace

// The figure classes fill every field, but a failure inside Allocate
// must find the blocks null so that Release frees only what exists.
CFigure::CFigure()
    : m_pVertices(nullptr), m_pEdges(nullptr), m_nVertices(0), m_nEdges(0), m_nBaseVertices(0), m_nBaseEdges(0),
      m_nSegments(1), m_pDrawList(nullptr), m_pCorners(nullptr), m_pAxisPoints(nullptr),
      m_pSnubPoints(nullptr), m_sortRoom{nullptr, nullptr}
{}

CFigure::~CFigure()
{
    Release();
}

void CFigure::Allocate()
{
    m_nVertices = (m_nSegments - 1) * m_nBaseEdges + m_nBaseVertices;
    m_nEdges = m_nBaseEdges * m_nSegments;
    m_pVertices = static_cast<CVertex*>(ObtainZeroedBlock(sizeof(CVertex) * m_nVertices));
    m_pEdges = static_cast<CEdge*>(ObtainZeroedBlock(sizeof(CEdge) * m_nEdges));
    const size_t nStretchBytes = sizeof(CEdgeStretch) * m_nEdges;
    char* const pRoom = static_cast<char*>(ObtainZeroedBlock(nStretchBytes + sizeof(uint64_t) * 2 * m_nEdges));
    m_sortRoom.m_pStretches = reinterpret_cast<CEdgeStretch*>(pRoom);
    m_sortRoom.m_pOrder = reinterpret_cast<uint64_t*>(pRoom + nStretchBytes);
}

void CFigure::Release()
{
    if (m_pVertices) {
        for (int i = 0; i < m_nVertices; ++i)
            m_pVertices[i].FreeLinks();
    }
    ::operator delete(m_pVertices);
    ::operator delete(m_pEdges);
    ::operator delete(m_sortRoom.m_pStretches);
    m_pVertices = nullptr;
    m_pEdges = nullptr;
    m_sortRoom = CSortRoom{nullptr, nullptr};
}

void CFigure::SubdivideBaseEdges(CVertex*& pVertex, CEdge*& pEdge)
{
    for (int i = 0; i < m_nBaseEdges; ++i)
        m_pEdges[i].Subdivide(m_nSegments, pVertex, pEdge);
}

void CFigure::LinkAllEdges()
{
    for (int i = 0; i < m_nEdges; ++i)
        m_pEdges[i].LinkEnds();
}

void CFigure::FinishBuilding(const CVertex* pVertex, const CEdge* pEdge)
{
    // A builder that placed or cut one record too few would leave zero
    // records in the figure, drawn as points at the origin; one too many
    // has already written past its block.
    VEXLOR_VERIFY(pVertex == m_pVertices + m_nVertices, "the vertex cursor must end at the end of the vertex block");
    VEXLOR_VERIFY(pEdge == m_pEdges + m_nEdges, "the edge cursor must end at the end of the edge block");
    LinkAllEdges();
}
