#include "render/draw_list.h"

#include <cmath>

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
    for (CEdgeLink* pLink = m_pLinks; pLink; pLink = pLink->m_pNext) {
        CEdge* e = pLink->m_pEdge;
        if (e->TestFlags(EF_QUEUED))
            continue;
        if (!e->OtherEnd(this)->TestFlags(VF_PROJECTED))
            continue;
        e->m_fDepth = static_cast<float>((static_cast<double>(m_fSpace[2]) + theCamera.m_fEyeDist)
                                         / theCamera.m_fRange);
        // Newest first; SortDrawList then puts the list into depth order.
        e->m_pNext = pHead;
        pHead = e;
        e->SetFlags(EF_QUEUED);
    }
}

namespace {

// Merges two runs already in draw order. On equal depths the left run,
// which holds the newer edges, goes first: the merge is stable.
CEdge* Merge(CEdge* a, CEdge* b)
{
    CEdge* pHead = nullptr;
    CEdge** ppTail = &pHead;
    while (a && b) {
        CEdge*& pTaken = (b->m_fDepth > a->m_fDepth) ? b : a;
        *ppTail = pTaken;
        ppTail = &pTaken->m_pNext;
        pTaken = pTaken->m_pNext;
    }
    *ppTail = a ? a : b;
    return pHead;
}

// Bottom-up merge sort of a list with no NaN depth, O(n log n), in place:
// runs of 1, 2, 4, ... are kept in a small array of partial results.
CEdge* SortRun(CEdge* pList)
{
    CEdge* aPartial[64] = {};
    int nFill = 0;
    while (pList) {
        CEdge* pCarry = pList;
        pList = pList->m_pNext;
        pCarry->m_pNext = nullptr;
        int i = 0;
        for (; i < nFill && aPartial[i]; ++i) {
            pCarry = Merge(aPartial[i], pCarry);
            aPartial[i] = nullptr;
        }
        if (i == nFill)
            ++nFill;
        aPartial[i] = pCarry;
    }
    CEdge* pResult = nullptr;
    for (int i = 0; i < nFill; ++i)
        if (aPartial[i])
            pResult = pResult ? Merge(aPartial[i], pResult) : aPartial[i];
    return pResult;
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
