#include "render/draw_list.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "render/camera.h"
#include "render/depth_cap.h"

// The draw order is defined by insertion: a new edge goes in front of the
// first edge whose depth is not greater than its own. Render builds the
// same order faster with SortDrawList; this definition is what it matches.
void CEdge::InsertSorted(CEdge*& pLink)
{
    if (!pLink) {
        m_pNext = nullptr;
        pLink = this;
    } else if (m_fDepth < pLink->m_fDepth) {
        InsertSorted(pLink->m_pNext);
    } else {
        m_pNext = pLink;
        pLink = this;
    }
}

CScreenPos CEdge::FromPoint() const
{
    return m_pFrom->ScreenPoint();
}

CScreenPos CEdge::ToPoint() const
{
    return m_pTo->ScreenPoint();
}

namespace {

// CVertex::QueueEdges, for vertex v. The frame's loop over the vertices
// has it inline: most vertices queue one edge or none, and a call for each
// cost a fifth of the queueing.
inline void QueueVertexEdges(CVertex& v, CEdge*& pHead)
{
    if (!v.TestFlags(VF_ON_SCREEN))
        return;
    // Every edge this vertex queues gets its depth: the distance from the
    // eye as a fraction of the depth range.
    const float fDepth =
        static_cast<float>((static_cast<double>(v.m_fSpace[2]) + theCamera.m_fEyeDist) / theCamera.m_fRange);
    for (CEdgeLink* pLink = v.m_pLinks; pLink; pLink = pLink->m_pNext) {
        CEdge* e = pLink->m_pEdge;
        if (e->TestFlags(EF_QUEUED))
            continue;
        if (!e->OtherEnd(&v)->TestFlags(VF_PROJECTED))
            continue;
        e->m_fDepth = fDepth;
        // Newest first; SortDrawList then puts the list into depth order.
        e->m_pNext = pHead;
        pHead = e;
        e->SetFlags(EF_QUEUED);
    }
}

} // namespace

void CVertex::QueueEdges(CEdge*& pHead)
{
    QueueVertexEdges(*this, pHead);
}

namespace {

// The depth as an unsigned key that orders as the draw order does: the
// farthest first. Equal depths, +0 and -0 among them, give equal keys.
uint32_t DrawKey(float fDepth)
{
    uint32_t n;
    std::memcpy(&n, &fDepth, sizeof n);
    if ((n << 1) == 0)
        n = 0;
    // Negative values reversed below the positive ones: ascending as the
    // float does; then inverted for farthest first.
    n = (n & 0x80000000u) ? ~n : (n | 0x80000000u);
    return ~n;
}

// Puts the run of edges from pRun up to the first NaN depth (or the end)
// into draw order and links it at *ppLink: returns where the run ended (the
// NaN edge or null) and leaves ppLink at the last sorted edge's link.
//
// The edges a vertex queues share its depth and lie next to each other, so
// the run is made of stretches of one depth, each already in order: only
// the stretches are sorted, each moving as one. They are noted in the room
// in one walk of the list, each with an order word, its key above its
// index; the words are sorted, stably, least significant key byte first,
// between those and as many after them: a counting pass per byte,
// skipping bytes that every key shares. Stability keeps the newer of two
// equal keys first, as it keeps the edges of a stretch in their order. The
// passes run over the words alone, with no load of an edge.
CEdge* SortRun(CEdge* pRun, const CSortRoom& room, CEdge**& ppLink)
{
    CEdgeStretch* const pStretches = room.m_pStretches;
    uint64_t* pFrom = room.m_pOrder;
    uint32_t anCount[4][256] = {};
    uint32_t nStretches = 0;
    uint32_t nLastBits = 0;
    CEdge* e = pRun;
    for (; e; e = e->m_pNext) {
        // Compared as bits: -0 after +0 starts a stretch of its own, which
        // the sort keeps next to the other, as their keys are equal.
        uint32_t nBits;
        std::memcpy(&nBits, &e->m_fDepth, sizeof nBits);
        if (nStretches > 0 && nBits == nLastBits) {
            pStretches[nStretches - 1].m_pLast = e;
            continue;
        }
        if (std::isnan(e->m_fDepth))
            break;
        const uint32_t nKey = DrawKey(e->m_fDepth);
        for (int nByte = 0; nByte < 4; ++nByte)
            ++anCount[nByte][(nKey >> (8 * nByte)) & 0xFF];
        pFrom[nStretches] = (uint64_t{nKey} << 32) | nStretches;
        pStretches[nStretches++] = CEdgeStretch{e, e};
        nLastBits = nBits;
    }
    // The other half: the words after those in use, as many again.
    uint64_t* pTo = pFrom + nStretches;
    for (int nByte = 0; nByte < 4; ++nByte) {
        uint32_t* const pnCount = anCount[nByte];
        const int nShift = 32 + 8 * nByte;
        if (pnCount[(pFrom[0] >> nShift) & 0xFF] == nStretches)
            continue; // every key has this byte
        uint32_t nStart = 0;
        for (int b = 0; b < 256; ++b) {
            const uint32_t nThis = pnCount[b];
            pnCount[b] = nStart;
            nStart += nThis;
        }
        for (uint32_t i = 0; i < nStretches; ++i)
            pTo[pnCount[(pFrom[i] >> nShift) & 0xFF]++] = pFrom[i];
        uint64_t* const pSwap = pFrom;
        pFrom = pTo;
        pTo = pSwap;
    }
    for (uint32_t i = 0; i < nStretches; ++i) {
        const CEdgeStretch& stretch = pStretches[static_cast<uint32_t>(pFrom[i])];
        *ppLink = stretch.m_pFirst;
        ppLink = &stretch.m_pLast->m_pNext;
    }
    return e;
}

} // namespace

void SortDrawList(CEdge*& pHead, const CSortRoom& room)
{
    // Insertion never moves an edge past one with a NaN depth, since every
    // comparison with NaN is false: a NaN edge stays where it was queued and
    // the edges between two NaN edges are sorted among themselves.
    CEdge** ppLink = &pHead;
    while (*ppLink) {
        if (std::isnan((*ppLink)->m_fDepth)) {
            ppLink = &(*ppLink)->m_pNext;
            continue;
        }
        CEdge* const pRest = SortRun(*ppLink, room, ppLink);
        *ppLink = pRest;
    }
}

void CFigure::BuildDrawList()
{
    theCamera.Accumulate();

    ProjectVertices(m_pVertices, m_nVertices);
    if (theDepthCap.m_bOn)
        CapVertices(m_pVertices, m_nVertices, theDepthCap, theCamera.m_fEyeW);
    for (int i = 0; i < m_nEdges; ++i)
        m_pEdges[i].ClearFlags();
    m_pDrawList = nullptr;
    for (int i = 0; i < m_nVertices; ++i)
        QueueVertexEdges(m_pVertices[i], m_pDrawList);
    SortDrawList(m_pDrawList, m_sortRoom);
}
