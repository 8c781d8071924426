#include "gfx/gdi.h"
#include "gfx/pixel_count.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "base/verify.h"
#include "gfx/gdi_raster.h"

namespace {

constexpr int kNoBandTop = INT32_MIN;
constexpr int kNoBandBottom = INT32_MAX;

} // namespace

CRect Union(const CRect& a, const CRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

CRect Intersection(const CRect& a, const CRect& b)
{
    const CRect rc(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom));
    return rc.IsEmpty() ? CRect() : rc;
}

// The device contexts' access to a bitmap's pixels and drawn tiles, which
// (unlike CBitmap::Pixels) keeps the tiles it is given.
CRasterTarget CDC::RasterOf(CBitmap* pBitmap, int nTop, int nBottom)
{
    CRasterTarget target;
    if (pBitmap != nullptr && pBitmap->Width() > 0) {
        target.m_pPixels = pBitmap->m_pPixels;
        target.m_nWidth = pBitmap->Width();
        target.m_nHeight = pBitmap->Height();
        target.m_nTop = nTop;
        target.m_nBottom = nBottom;
        target.m_pDrawnTiles = pBitmap->m_anDrawnTiles.data();
        target.m_nTileShift = pBitmap->m_nTileShift;
    }
    return target;
}

namespace {

// The offsets [first, last) into a block of nCount that land inside both a
// target of nDstExtent from nDst and a source of nSrcExtent from nSrc.
void OverlapOfBlock(int64_t nDst, int64_t nSrc, int64_t nCount, int64_t nDstExtent, int64_t nSrcExtent, int64_t& nFirst,
                    int64_t& nLast)
{
    nFirst = std::max<int64_t>({0, -nDst, -nSrc});
    nLast = std::min<int64_t>({nCount, nDstExtent - nDst, nSrcExtent - nSrc});
}

} // namespace

bool CPen::CreatePen(int nStyle, int nWidth, COLORREF color)
{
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
    // A picture whose bytes this machine cannot hold is out of memory; counted
    // in 32 bits it would wrap to a small or empty block.
    const uint64_t nCount = CountPixels(nWidth, nHeight, sizeof(uint32_t));
    if (nCount == 0 || nCount > m_ownPixels.max_size())
        throw std::bad_alloc();
    m_ownPixels.assign(static_cast<size_t>(nCount), 0);
    return Adopt(m_ownPixels.data(), nWidth, nHeight);
}

bool CBitmap::CreateOver(uint32_t* pRoom, int nWidth, int nHeight)
{
    if (m_nWidth > 0 || nWidth < 1 || nHeight < 1 || pRoom == nullptr)
        return false;
    std::fill(pRoom, pRoom + CountPixels(nWidth, nHeight), 0u);
    return Adopt(pRoom, nWidth, nHeight);
}

bool CBitmap::Adopt(uint32_t* pBlackPixels, int nWidth, int nHeight)
{
    m_pPixels = pBlackPixels;
    // All black: no row has a drawn tile.
    m_anDrawnTiles.assign(static_cast<size_t>(nHeight), 0);
    m_nTileShift = TileShiftFor(nWidth);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_rcChanged = CRect(0, 0, nWidth, nHeight);
    return true;
}

bool CBitmap::DeleteObject()
{
    if (m_nWidth == 0)
        return false;
    m_pPixels = nullptr;
    std::vector<uint32_t>().swap(m_ownPixels);
    std::vector<uint64_t>().swap(m_anDrawnTiles);
    m_nTileShift = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_rcChanged = CRect();
    return true;
}

void CBitmap::Swap(CBitmap& other)
{
    std::swap(m_nWidth, other.m_nWidth);
    std::swap(m_nHeight, other.m_nHeight);
    std::swap(m_pPixels, other.m_pPixels);
    m_ownPixels.swap(other.m_ownPixels);
    m_anDrawnTiles.swap(other.m_anDrawnTiles);
    std::swap(m_nTileShift, other.m_nTileShift);
    std::swap(m_rcChanged, other.m_rcChanged);
}

uint32_t* CBitmap::Pixels()
{
    MarkAllDrawn();
    return m_pPixels;
}

bool CBitmap::DrawnSpan(int y, int& nLeft, int& nRight) const
{
    VEXLOR_VERIFY(y >= 0 && y < m_nHeight, "the row must lie inside the bitmap");
    const uint64_t nTiles = m_anDrawnTiles[static_cast<size_t>(y)];
    if (nTiles == 0) {
        nLeft = 0;
        nRight = -1;
        return false;
    }
    int64_t nSpanLeft, nSpanRight;
    SpanOfTiles(nTiles, m_nTileShift, m_nWidth - 1, nSpanLeft, nSpanRight);
    nLeft = static_cast<int>(nSpanLeft);
    nRight = static_cast<int>(nSpanRight);
    return true;
}

void CBitmap::MarkAllDrawn()
{
    if (m_nWidth > 0)
        std::fill(m_anDrawnTiles.begin(), m_anDrawnTiles.end(), TileRun(0, (m_nWidth - 1) >> m_nTileShift));
    m_rcChanged = CRect(0, 0, m_nWidth, m_nHeight);
}

CRect CBitmap::TakeChanged()
{
    const CRect rc = m_rcChanged;
    m_rcChanged = CRect();
    return rc;
}

void CBitmap::AddChanged(const CRect& rc)
{
    const CRect rcInside(std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, m_nWidth),
                         std::min(rc.bottom, m_nHeight));
    m_rcChanged = Union(m_rcChanged, rcInside);
}

CDC::CDC()
    : m_pPen(&m_defaultPen), m_pBitmap(nullptr), m_bMemory(false), m_nBandTop(kNoBandTop), m_nBandBottom(kNoBandBottom)
{
    m_defaultPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
}

CDC::~CDC() = default;

bool CDC::CreateCompatibleDC(CDC* /*pDC*/)
{
    if (m_bMemory)
        return false;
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
    if (pPen == nullptr || !pPen->IsCreated())
        return nullptr;
    CPen* pOld = m_pPen;
    m_pPen = pPen;
    return pOld;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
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
    // Rows beyond the bitmap are clipped away; a band upside down is a
    // caller's arithmetic gone wrong.
    VEXLOR_VERIFY(nTop <= nBottom, "a band's top row must not lie below its bottom row");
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
        if (m_pPen->Width() <= 1)
            RasterThinLine(target, m_ptCurrent.x, m_ptCurrent.y, x, y, m_pPen->Pixel());
        else
            RasterWideLine(target, m_ptCurrent.x, m_ptCurrent.y, x, y, m_pPen->Width(), m_pPen->Pixel());
        if (!IsBand()) {
            // The line's bounds, widened by the pen's reach.
            const int64_t nReach = m_pPen->Width() / 2 + 1;
            auto clamp = [](int64_t n) {
                return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(n, INT32_MAX)));
            };
            pBitmap->AddChanged(CRect(clamp(int64_t(std::min(m_ptCurrent.x, x)) - nReach),
                                      clamp(int64_t(std::min(m_ptCurrent.y, y)) - nReach),
                                      clamp(int64_t(std::max(m_ptCurrent.x, x)) + nReach + 1),
                                      clamp(int64_t(std::max(m_ptCurrent.y, y)) + nReach + 1)));
        }
    }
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
    if (nPixel != 0) {
        RasterFillRect(target, rc.left, rc.top, rc.right, rc.bottom, nPixel);
        if (!IsBand())
            pBitmap->AddChanged(rc);
        return;
    }
    // Black over black changes nothing: only the drawn tiles inside the
    // rectangle need blacking, and a tile the rectangle covers whole is
    // black from then on.
    const int64_t xFirst = std::max(rc.left, 0);
    const int64_t xLast = std::min(rc.right, target.m_nWidth) - 1;
    const int yFirst = std::max(rc.top, target.RowBegin());
    const int yLast = std::min(rc.bottom, target.RowEnd()) - 1;
    if (xFirst > xLast)
        return;
    const int nShift = target.m_nTileShift;
    const uint64_t nInRect = TileRun(xFirst >> nShift, xLast >> nShift);
    const uint64_t nCovered = TilesCovered(xFirst, xLast, target.m_nWidth, nShift);
    CRect rcBlacked;
    for (int y = yFirst; y <= yLast; ++y) {
        uint64_t& nTiles = target.m_pDrawnTiles[y];
        const uint64_t nToBlack = nTiles & nInRect;
        if (nToBlack == 0)
            continue;
        uint32_t* pRow = target.m_pPixels + static_cast<size_t>(y) * static_cast<size_t>(target.m_nWidth);
        int64_t nRowLeft = xLast, nRowRight = -1;
        ForEachRun(nToBlack, nShift, xFirst, xLast, [&](int64_t l, int64_t r) {
            std::memset(pRow + l, 0, static_cast<size_t>(r - l + 1) * sizeof *pRow);
            nRowLeft = std::min(nRowLeft, l);
            nRowRight = std::max(nRowRight, r);
        });
        rcBlacked = Union(rcBlacked, CRect(int(nRowLeft), y, int(nRowRight + 1), y + 1));
        nTiles &= ~nCovered;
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
    if (dst.IsEmpty() || src.IsEmpty())
        return true;

    int64_t c0, c1, r0, r1;
    OverlapOfBlock(x, xSrc, nWidth, dst.m_nWidth, src.m_nWidth, c0, c1);
    OverlapOfBlock(y, ySrc, nHeight, dst.m_nHeight, src.m_nHeight, r0, r1);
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
            dst.MarkDrawn(y + r, xFirst, xLast);
        }
        rcCopied = CRect(int(xFirst), int(y + r0), int(xLast + 1), int(y + r1));
    } else {
        // Outside its drawn tiles a row of either bitmap is black, so a row
        // differs from its copy only in the tiles drawn in either: only
        // those are copied. Where the block covers a tile of the target
        // whole, the tile becomes drawn as the source's is; a tile it covers
        // in part stays drawn if it was.
        const int nShift = dst.m_nTileShift;
        const uint64_t nInBlock = TileRun(xFirst >> nShift, xLast >> nShift);
        const uint64_t nCovered = TilesCovered(xFirst, xLast, dst.m_nWidth, nShift);
        // With the block in the same columns of two bitmaps split alike, a
        // tile of one is the same columns in the other and the runs of
        // tiles drawn in either are what to copy; otherwise each row copies
        // the hull of the two rows' drawn spans inside the block.
        const bool bAligned = nToSource == 0 && src.m_nTileShift == nShift;
        for (int64_t r = r0; r < r1; ++r) {
            const int64_t yTo = y + r;
            const int64_t yFrom = ySrc + r;
            uint64_t& nDstTiles = dst.m_pDrawnTiles[yTo];
            const uint64_t nSrcTiles = src.m_pDrawnTiles[yFrom];
            uint32_t* pToRow = dst.m_pPixels + static_cast<size_t>(yTo) * dst.m_nWidth;
            const uint32_t* pFromRow = src.m_pPixels + static_cast<size_t>(yFrom) * src.m_nWidth;
            auto copy = [&](int64_t nCopyFirst, int64_t nCopyLast) {
                std::memcpy(pToRow + nCopyFirst, pFromRow + (nCopyFirst + nToSource),
                            static_cast<size_t>(nCopyLast - nCopyFirst + 1) * sizeof(uint32_t));
                rcCopied = Union(rcCopied, CRect(int(nCopyFirst), int(yTo), int(nCopyLast + 1), int(yTo + 1)));
            };
            if (bAligned) {
                const uint64_t nToCopy = (nDstTiles | nSrcTiles) & nInBlock;
                if (nToCopy == 0)
                    continue;
                ForEachRun(nToCopy, nShift, xFirst, xLast, copy);
                nDstTiles = (nDstTiles & ~nCovered) | (nSrcTiles & nInBlock);
                continue;
            }
            // The drawn spans inside the block, in target columns.
            int64_t nDstLeft = 0, nDstRight = -1, nSrcLeft = 0, nSrcRight = -1;
            if ((nDstTiles & nInBlock) != 0) {
                SpanOfTiles(nDstTiles & nInBlock, nShift, xLast, nDstLeft, nDstRight);
                nDstLeft = std::max(nDstLeft, xFirst);
            }
            if (nSrcTiles != 0) {
                SpanOfTiles(nSrcTiles, src.m_nTileShift, src.m_nWidth - 1, nSrcLeft, nSrcRight);
                nSrcLeft = std::max(nSrcLeft - nToSource, xFirst);
                nSrcRight = std::min(nSrcRight - nToSource, xLast);
            }
            const bool bDstInside = nDstLeft <= nDstRight;
            const bool bSrcInside = nSrcLeft <= nSrcRight;
            if (!bDstInside && !bSrcInside)
                continue;
            copy(bDstInside && bSrcInside ? std::min(nDstLeft, nSrcLeft)
                 : bDstInside             ? nDstLeft
                                          : nSrcLeft,
                 bDstInside && bSrcInside ? std::max(nDstRight, nSrcRight)
                 : bDstInside             ? nDstRight
                                          : nSrcRight);
            nDstTiles = (nDstTiles & ~nCovered) | (bSrcInside ? TileRun(nSrcLeft >> nShift, nSrcRight >> nShift) : 0);
        }
    }
    if (!IsBand())
        pDstBitmap->AddChanged(rcCopied);
    return true;
}
