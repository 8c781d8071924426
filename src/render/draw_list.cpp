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

// Stable sort of a list with no NaN depth by its draw keys: least
// significant byte first, each pass dealing the edges out to 256 chains in
// list order and joining the chains. Stability keeps the newer of two equal
// edges first. Bytes that every key shares are skipped. Linear in the
// length, with no comparison whose outcome the processor must guess, and
// only the chains' ends as storage.
CEdge* SortRun(CEdge* pList)
{
    uint32_t nAll = ~0u, nAny = 0;
    for (const CEdge* e = pList; e; e = e->m_pNext) {
        const uint32_t nKey = DrawKey(e->m_fDepth);
        nAll &= nKey;
        nAny |= nKey;
    }
    const uint32_t nVarying = nAll ^ nAny;
    for (int nShift = 0; nShift < 32; nShift += 8) {
        if (((nVarying >> nShift) & 0xFF) == 0)
            continue;
        CEdge* apHead[256];
        CEdge** appTail[256];
        for (int b = 0; b < 256; ++b)
            appTail[b] = &apHead[b];
        for (CEdge* e = pList; e; e = e->m_pNext) {
            const uint32_t b = (DrawKey(e->m_fDepth) >> nShift) & 0xFF;
            *appTail[b] = e;
            appTail[b] = &e->m_pNext;
        }
        CEdge** ppTail = &pList;
        for (int b = 0; b < 256; ++b)
            if (appTail[b] != &apHead[b]) {
                *ppTail = apHead[b];
                ppTail = appTail[b];
            }
        *ppTail = nullptr;
    }
    return pList;
}

} // namespace

void SortDrawList(CEdge*& pHead)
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
        CEdge* pRun = *ppLink;
        CEdge* pLast = pRun;
        while (pLast->m_pNext && !std::isnan(pLast->m_pNext->m_fDepth))
            pLast = pLast->m_pNext;
        CEdge* pRest = pLast->m_pNext;
        pLast->m_pNext = nullptr;
        *ppLink = SortRun(pRun);
        while (*ppLink)
            ppLink = &(*ppLink)->m_pNext;
        *ppLink = pRest;
    }
}
