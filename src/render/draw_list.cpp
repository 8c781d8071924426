#include "render/draw_list.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "render/camera.h"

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

void CVertex::QueueEdges(CEdge*& pHead)
{
    if (!TestFlags(VF_ON_SCREEN))
        return;
    // Every edge this vertex queues gets its depth: the distance from the
    // eye as a fraction of the depth range.
    const float fDepth =
        static_cast<float>((static_cast<double>(m_fSpace[2]) + theCamera.m_fEyeDist) / theCamera.m_fRange);
    for (CEdgeLink* pLink = m_pLinks; pLink; pLink = pLink->m_pNext) {
        CEdge* e = pLink->m_pEdge;
        if (e->TestFlags(EF_QUEUED))
            continue;
        if (!e->OtherEnd(this)->TestFlags(VF_PROJECTED))
            continue;
        e->m_fDepth = fDepth;
        // Newest first; SortDrawList then puts the list into depth order.
        e->m_pNext = pHead;
        pHead = e;
        e->SetFlags(EF_QUEUED);
    }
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
// the run is made of stretches of one key, each already in order: only the
// stretches are sorted, each moving as one. They are noted in pRoom (first
// edge, last edge, key) in one walk of the list and sorted there, stably,
// by their keys, least significant byte first, between pRoom and its second
// half: a counting pass per byte, skipping bytes that every key shares.
// Stability keeps the newer of two equal keys first, as it keeps the edges
// of a stretch in their order. The passes run over the array alone, with
// no load of an edge.
CEdge* SortRun(CEdge* pRun, CEdgeStretch* pRoom, CEdge**& ppLink)
{
    uint32_t anCount[4][256] = {};
    int nStretches = 0;
    CEdge* e = pRun;
    for (; e && !std::isnan(e->m_fDepth); e = e->m_pNext) {
        const uint32_t nKey = DrawKey(e->m_fDepth);
        if (nStretches > 0 && nKey == pRoom[nStretches - 1].m_nKey) {
            pRoom[nStretches - 1].m_pLast = e;
            continue;
        }
        for (int nByte = 0; nByte < 4; ++nByte)
            ++anCount[nByte][(nKey >> (8 * nByte)) & 0xFF];
        pRoom[nStretches++] = CEdgeStretch{e, e, nKey};
    }
    CEdgeStretch* pFrom = pRoom;
    CEdgeStretch* pTo = pRoom + nStretches;
    for (int nByte = 0; nByte < 4; ++nByte) {
        uint32_t* const pnCount = anCount[nByte];
        const int nShift = 8 * nByte;
        if (pnCount[(pFrom[0].m_nKey >> nShift) & 0xFF] == static_cast<uint32_t>(nStretches))
            continue; // every key has this byte
        uint32_t nStart = 0;
        for (int b = 0; b < 256; ++b) {
            const uint32_t nThis = pnCount[b];
            pnCount[b] = nStart;
            nStart += nThis;
        }
        for (int i = 0; i < nStretches; ++i)
            pTo[pnCount[(pFrom[i].m_nKey >> nShift) & 0xFF]++] = pFrom[i];
        CEdgeStretch* const pSwap = pFrom;
        pFrom = pTo;
        pTo = pSwap;
    }
    for (int i = 0; i < nStretches; ++i) {
        *ppLink = pFrom[i].m_pFirst;
        ppLink = &pFrom[i].m_pLast->m_pNext;
    }
    return e;
}

} // namespace

void SortDrawList(CEdge*& pHead, CEdgeStretch* pRoom)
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
        CEdge* const pRest = SortRun(*ppLink, pRoom, ppLink);
        *ppLink = pRest;
    }
}
