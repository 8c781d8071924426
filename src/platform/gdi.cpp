/*
 * Implements a small set of GDI-style calls on 32-bit bitmaps held in memory. Pens and bitmaps are
 * created, then selected into a memory CDC, and LineTo, FillSolidRect and BitBlt draw through a
 * CRasterTarget built by RasterOf. For each row, a CBitmap keeps a drawn span [left, right]
 * outside which that row is black. It also keeps a changed rectangle, which drawing grows and
 * TakeChanged empties. A band set with SetBand is passed to the raster target as its row bounds;
 * while a band is set, no call adds to the changed rectangle.
 */
#include "platform/gdi.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <new>

#include "platform/gdi_raster.h"

namespace {

// Together these extreme values mean no band is set; IsBand compares against both.
constexpr int kNoBandTop = INT32_MIN;
constexpr int kNoBandBottom = INT32_MAX;

} // namespace

CRect Union(const CRect& a, const CRect& b)
{
    // A rectangle with no width or no height counts as empty and yields the other one unchanged,
    // so unions can start from an empty rectangle.
    if (a.left >= a.right || a.top >= a.bottom)
        return b;
    if (b.left >= b.right || b.top >= b.bottom)
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// The device contexts' access to a bitmap's pixels and drawn spans, which
// (unlike CBitmap::Pixels) keeps the spans it is given.
CRasterTarget CDC::RasterOf(CBitmap* pBitmap, int nTop, int nBottom)
{
    CRasterTarget target;
    // A null bitmap, or one with no pixels, gives a default target, which the drawing calls test
    // with IsEmpty and then skip.
    if (pBitmap != nullptr && pBitmap->Width() > 0) {
        target.m_pPixels = pBitmap->m_pixels.data();
        target.m_nWidth = pBitmap->Width();
        target.m_nHeight = pBitmap->Height();
        target.m_nTop = nTop;
        target.m_nBottom = nBottom;
        target.m_pDrawnLeft = pBitmap->m_anDrawnLeft.data();
        target.m_pDrawnRight = pBitmap->m_anDrawnRight.data();
    }
    return target;
}

namespace {

// The offsets [first, last) into a block of nCount that land inside both a
// target of nDstExtent from nDst and a source of nSrcExtent from nSrc.
void OverlapOfBlock(int64_t nDst, int64_t nSrc, int64_t nCount, int64_t nDstExtent, int64_t nSrcExtent, int64_t& nFirst,
                    int64_t& nLast)
{
    // With nDst = -3, nSrc = 2, nCount = 10 and extents 8 and 9: first = max(0, 3, -2) = 3, last =
    // min(10, 11, 7) = 7, so offsets 3 to 6 are used.
    nFirst = std::max<int64_t>({0, -nDst, -nSrc});
    nLast = std::min<int64_t>({nCount, nDstExtent - nDst, nSrcExtent - nSrc});
}

} // namespace

bool CPen::CreatePen(int nStyle, int nWidth, COLORREF color)
{
    // Only solid pens are taken; width 0 is allowed, and a pen already created refuses a second
    // CreatePen.
    if (m_bCreated || nStyle != PS_SOLID || nWidth < 0)
        return false;
    m_nWidth = nWidth;
    m_nPixel = PixelFromColor(color);
    m_bCreated = true;
    return true;
}

bool CPen::DeleteObject()
{
    if (!m_bCreated)
        return false;
    m_bCreated = false;
    m_nWidth = 0;
    m_nPixel = 0;
    return true;
}

bool CBitmap::CreateCompatibleBitmap(CDC* /*pDC*/, int nWidth, int nHeight)
{
    if (m_nWidth > 0 || nWidth < 1 || nHeight < 1)
        return false;
    // The product is taken in size_t rather than int; a count past max_size throws bad_alloc, as a
    // failed allocation would.
    const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    if (nCount > m_pixels.max_size())
        throw std::bad_alloc();
    m_pixels.assign(nCount, 0);
    // All black: no row has a drawn span.
    m_anDrawnLeft.assign(static_cast<size_t>(nHeight), INT32_MAX);
    // Left INT32_MAX above right -1 makes every span empty, so DrawnSpan returns false for each
    // row.
    m_anDrawnRight.assign(static_cast<size_t>(nHeight), -1);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    // A new bitmap counts as changed all over, so the first TakeChanged returns all of it.
    m_rcChanged = CRect(0, 0, nWidth, nHeight);
    return true;
}

bool CBitmap::DeleteObject()
{
    if (m_nWidth == 0)
        return false;
    // Swapping with empty vectors releases their memory, which clear would keep.
    std::vector<uint32_t>().swap(m_pixels);
    std::vector<int32_t>().swap(m_anDrawnLeft);
    std::vector<int32_t>().swap(m_anDrawnRight);
    m_nWidth = 0;
    m_nHeight = 0;
    m_rcChanged = CRect();
    return true;
}

uint32_t* CBitmap::Pixels()
{
    // A raw pointer lets the caller write anywhere, so every row is marked drawn across its full
    // width and the whole bitmap is marked changed.
    MarkAllDrawn();
    return m_pixels.data();
}

bool CBitmap::DrawnSpan(int y, int& nLeft, int& nRight) const
{
    assert(y >= 0 && y < m_nHeight);
    nLeft = m_anDrawnLeft[static_cast<size_t>(y)];
    nRight = m_anDrawnRight[static_cast<size_t>(y)];
    // False when the span is empty, that is when left is greater than right.
    return nLeft <= nRight;
}

void CBitmap::MarkAllDrawn()
{
    std::fill(m_anDrawnLeft.begin(), m_anDrawnLeft.end(), 0);
    std::fill(m_anDrawnRight.begin(), m_anDrawnRight.end(), m_nWidth - 1);
    m_rcChanged = CRect(0, 0, m_nWidth, m_nHeight);
}

CRect CBitmap::TakeChanged()
{
    // Each call returns the area changed since the previous call.
    const CRect rc = m_rcChanged;
    m_rcChanged = CRect();
    return rc;
}

void CBitmap::AddChanged(const CRect& rc)
{
    // The rectangle is clipped first: (-5, 2, 20, 9) on a 10 × 8 bitmap adds (0, 2, 10, 8).
    const CRect rcInside(std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, m_nWidth),
                         std::min(rc.bottom, m_nHeight));
    m_rcChanged = Union(m_rcChanged, rcInside);
}

CDC::CDC()
    : m_pPen(&m_defaultPen), m_pBitmap(nullptr), m_bMemory(false), m_nBandTop(kNoBandTop),
      m_nBandBottom(kNoBandBottom)
{
    // m_pPen points at this one-pixel black pen until another pen is selected, and again after
    // CreateCompatibleDC or DeleteDC.
    m_defaultPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
}

CDC::~CDC() = default;

bool CDC::CreateCompatibleDC(CDC* /*pDC*/)
{
    if (m_bMemory)
        return false;
    // Only a memory DC takes a bitmap; SelectObject(CBitmap*) refuses one otherwise.
    m_bMemory = true;
    m_pPen = &m_defaultPen;
    m_pBitmap = nullptr;
    m_ptCurrent = CPoint();
    return true;
}

bool CDC::DeleteDC()
{
    if (!m_bMemory)
        return false;
    m_bMemory = false;
    m_pPen = &m_defaultPen;
    m_pBitmap = nullptr;
    return true;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // Returns the previously selected pen; null means the call was refused and the pen is
    // unchanged.
    if (pPen == nullptr || !pPen->IsCreated())
        return nullptr;
    CPen* pOld = m_pPen;
    m_pPen = pPen;
    return pOld;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // A null bitmap is accepted and leaves the DC with no bitmap; a bitmap with no pixels is
    // refused.
    if (!m_bMemory || (pBitmap != nullptr && pBitmap->Width() == 0))
        return nullptr;
    CBitmap* pOld = m_pBitmap;
    m_pBitmap = pBitmap;
    return pOld;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    switch (pObject->GetObjectType()) {
    case OBJ_PEN:
        return SelectObject(static_cast<CPen*>(pObject));
    case OBJ_BITMAP:
        return SelectObject(static_cast<CBitmap*>(pObject));
    default:
        return nullptr;
    }
}

CGdiObject* CDC::GetCurrentObject(unsigned nObjectType) const
{
    switch (nObjectType) {
    case OBJ_PEN:
        return m_pPen;
    case OBJ_BITMAP:
        return m_pBitmap;
    default:
        return nullptr;
    }
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint ptOld = m_ptCurrent;
    m_ptCurrent = CPoint(x, y);
    return ptOld;
}

void CDC::SetBand(int nTop, int nBottom)
{
    m_nBandTop = nTop;
    m_nBandBottom = nBottom;
}

bool CDC::IsBand() const
{
    return m_nBandTop != kNoBandTop || m_nBandBottom != kNoBandBottom;
}

bool CDC::LineTo(int x, int y)
{
    CBitmap* pBitmap = Target();
    const CRasterTarget target = RasterOf(pBitmap, m_nBandTop, m_nBandBottom);
    if (!target.IsEmpty() && m_pPen->IsCreated()) {
        // Widths 0 and 1 both draw a thin line.
        if (m_pPen->Width() <= 1)
            RasterThinLine(target, m_ptCurrent.x, m_ptCurrent.y, x, y, m_pPen->Pixel());
        else
            RasterWideLine(target, m_ptCurrent.x, m_ptCurrent.y, x, y, m_pPen->Width(), m_pPen->Pixel());
        if (!IsBand()) {
            // The line's bounds, widened by the pen's reach.
            const int64_t nReach = m_pPen->Width() / 2 + 1;
            // The sums are taken in 64 bits and clamped, so that lines near the int limits give no
            // wrapped bounds.
            auto clamp = [](int64_t n) { return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(n, INT32_MAX))); };
            pBitmap->AddChanged(CRect(clamp(int64_t(std::min(m_ptCurrent.x, x)) - nReach),
                                      clamp(int64_t(std::min(m_ptCurrent.y, y)) - nReach),
                                      clamp(int64_t(std::max(m_ptCurrent.x, x)) + nReach + 1),
                                      clamp(int64_t(std::max(m_ptCurrent.y, y)) + nReach + 1)));
        }
    }
    // The current position moves even when nothing was drawn because there was no target or no
    // created pen.
    m_ptCurrent = CPoint(x, y);
    return true;
}

void CDC::FillSolidRect(const CRect& rc, COLORREF color)
{
    CBitmap* pBitmap = Target();
    const CRasterTarget target = RasterOf(pBitmap, m_nBandTop, m_nBandBottom);
    if (target.IsEmpty())
        return;
    const uint32_t nPixel = PixelFromColor(color);
    // Any colour other than black is drawn over the whole rectangle, with no use of the spans.
    if (nPixel != 0) {
        RasterFillRect(target, rc.left, rc.top, rc.right, rc.bottom, nPixel);
        if (!IsBand())
            pBitmap->AddChanged(rc);
        return;
    }
    // Black over black changes nothing: only the drawn spans inside the
    // rectangle need blacking, and a row whose span the rectangle covers
    // is black from then on.
    const int xFirst = std::max(rc.left, 0);
    const int xLast = std::min(rc.right, target.m_nWidth) - 1;
    const int yFirst = std::max(rc.top, target.RowBegin());
    const int yLast = std::min(rc.bottom, target.RowEnd()) - 1;
    if (xFirst > xLast)
        return;
    CRect rcBlacked;
    // Only rows inside both the rectangle and the band's row bounds are visited.
    for (int y = yFirst; y <= yLast; ++y) {
        int32_t& nLeft = target.m_pDrawnLeft[y];
        int32_t& nRight = target.m_pDrawnRight[y];
        const int l = std::max<int>(xFirst, nLeft);
        const int r = std::min<int>(xLast, nRight);
        if (l > r)
            continue;
        uint32_t* pRow = target.m_pPixels + static_cast<size_t>(y) * static_cast<size_t>(target.m_nWidth);
        std::memset(pRow + l, 0, static_cast<size_t>(r - l + 1) * sizeof *pRow);
        rcBlacked = Union(rcBlacked, CRect(l, y, r + 1, y + 1));
        // Only a row whose span lies wholly inside the rectangle becomes empty. A row with span 2
        // to 20 under a fill of columns 5 to 9 keeps that span, which still bounds its non-black
        // pixels.
        if (xFirst <= nLeft && xLast >= nRight) {
            nLeft = INT32_MAX;
            nRight = -1;
        }
    }
    if (!IsBand())
        pBitmap->AddChanged(rcBlacked);
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrc, int xSrc, int ySrc, DWORD dwRop)
{
    if (dwRop != SRCCOPY || pSrc == nullptr || nWidth < 0 || nHeight < 0)
        return false;
    CBitmap* pDstBitmap = Target();
    CBitmap* pSrcBitmap = pSrc->Target();
    const CRasterTarget dst = RasterOf(pDstBitmap, m_nBandTop, m_nBandBottom);
    const CRasterTarget src = RasterOf(pSrcBitmap, kNoBandTop, kNoBandBottom);
    // An empty target or source counts as success with nothing copied.
    if (dst.IsEmpty() || src.IsEmpty())
        return true;

    int64_t c0, c1, r0, r1;
    OverlapOfBlock(x, xSrc, nWidth, dst.m_nWidth, src.m_nWidth, c0, c1);
    OverlapOfBlock(y, ySrc, nHeight, dst.m_nHeight, src.m_nHeight, r0, r1);
    // The band narrows the rows that may be written in the target.
    r0 = std::max<int64_t>(r0, int64_t(dst.RowBegin()) - y);
    r1 = std::min<int64_t>(r1, int64_t(dst.RowEnd()) - y);
    if (c0 >= c1 || r0 >= r1)
        return true;

    // The block's columns in the target, and what to add to a target
    // column to find its source column.
    const int64_t xFirst = x + c0;
    const int64_t xLast = x + c1 - 1;
    const int64_t nToSource = int64_t(xSrc) - x;
    CRect rcCopied;
    if (pDstBitmap == pSrcBitmap) {
        // Within one bitmap, a block moved down is copied from its bottom
        // row up so no row is overwritten before it is read; memmove covers
        // each row.
        const bool bBottomUp = y > ySrc;
        const size_t nBytes = static_cast<size_t>(c1 - c0) * sizeof(uint32_t);
        for (int64_t n = 0; n < r1 - r0; ++n) {
            const int64_t r = bBottomUp ? r1 - 1 - n : r0 + n;
            uint32_t* pTo = dst.m_pPixels + static_cast<size_t>(y + r) * dst.m_nWidth + xFirst;
            const uint32_t* pFrom = src.m_pPixels + static_cast<size_t>(ySrc + r) * src.m_nWidth + (xSrc + c0);
            std::memmove(pTo, pFrom, nBytes);
            // Each copied row is marked drawn across the block's full width; the source's span is
            // not consulted on this path.
            dst.MarkDrawn(y + r, xFirst, xLast);
        }
        rcCopied = CRect(int(xFirst), int(y + r0), int(xLast + 1), int(y + r1));
    } else {
        // Outside its drawn span a row of either bitmap is black, so a row
        // differs from its copy at most over the hull of the two spans:
        // only that much is copied, and the target's span becomes the
        // source's where the block covers it.
        for (int64_t r = r0; r < r1; ++r) {
            const int64_t yTo = y + r;
            const int64_t yFrom = ySrc + r;
            const int64_t nDstLeft = dst.m_pDrawnLeft[yTo];
            const int64_t nDstRight = dst.m_pDrawnRight[yTo];
            // The source span is shifted into target columns and clipped to the block: a source
            // span of 5 to 9 with nToSource = 3 becomes 2 to 6.
            const int64_t nSrcLeft = std::max<int64_t>(src.m_pDrawnLeft[yFrom] - nToSource, xFirst);
            const int64_t nSrcRight = std::min<int64_t>(src.m_pDrawnRight[yFrom] - nToSource, xLast);
            const int64_t l = std::min(std::max(nDstLeft, xFirst), nSrcLeft);
            const int64_t rr = std::max(std::min(nDstRight, xLast), nSrcRight);
            const bool bDstInside = nDstLeft <= xLast && nDstRight >= xFirst && nDstLeft <= nDstRight;
            const bool bSrcInside = nSrcLeft <= nSrcRight;
            if (!bDstInside && !bSrcInside)
                continue;
            // With both spans inside the block, their hull is copied. With only the target's, its
            // part is copied, which blacks it because the source is black there. With only the
            // source's, that span is copied.
            const int64_t nCopyFirst = bDstInside && bSrcInside ? l
                                       : bDstInside               ? std::max(nDstLeft, xFirst)
                                                                  : nSrcLeft;
            const int64_t nCopyLast = bDstInside && bSrcInside ? rr
                                      : bDstInside               ? std::min(nDstRight, xLast)
                                                                 : nSrcRight;
            uint32_t* pTo = dst.m_pPixels + static_cast<size_t>(yTo) * dst.m_nWidth + nCopyFirst;
            const uint32_t* pFrom = src.m_pPixels + static_cast<size_t>(yFrom) * src.m_nWidth + (nCopyFirst + nToSource);
            std::memcpy(pTo, pFrom, static_cast<size_t>(nCopyLast - nCopyFirst + 1) * sizeof(uint32_t));
            rcCopied = Union(rcCopied, CRect(int(nCopyFirst), int(yTo), int(nCopyLast + 1), int(yTo + 1)));
            if (!bDstInside || (xFirst <= nDstLeft && xLast >= nDstRight)) {
                // The block covers the target's span: the source's is the
                // row's new one (none when the source row is black there).
                const int64_t nOutsideLeft = bDstInside ? INT32_MAX : nDstLeft;
                const int64_t nOutsideRight = bDstInside ? -1 : nDstRight;
                // Example: the target span 4 to 8 lies inside a block of columns 0 to 10, and the
                // source span is 6 to 7, so the row's span becomes 6 to 7. If the source row is
                // black there, the row's span becomes empty.
                dst.m_pDrawnLeft[yTo] = static_cast<int32_t>(bSrcInside ? std::min(nSrcLeft, nOutsideLeft) : nOutsideLeft);
                dst.m_pDrawnRight[yTo] = static_cast<int32_t>(bSrcInside ? std::max(nSrcRight, nOutsideRight) : nOutsideRight);
            } else if (bSrcInside) {
                // The target's span is kept, since the block does not wholly cover it, and the
                // source's columns are passed to MarkDrawn.
                dst.MarkDrawn(yTo, nSrcLeft, nSrcRight);
            }
        }
    }
    // The changed rectangle is the union of the ranges actually written, not the whole block.
    if (!IsBand())
        pDstBitmap->AddChanged(rcCopied);
    return true;
}
