/*
 * Makes, frees and swaps a bitmap's pixels, held in an owned vector or in room kept elsewhere, and
 * keeps beside them a per-row mask of drawn column tiles and a changed rectangle. Both ways of
 * making a bitmap black the pixels and then go through Adopt, which clears every tile and marks
 * the whole bitmap changed. Pixels() gives up tile tracking by marking everything drawn, and
 * TakeChanged hands out the changed rectangle and resets it.
 */
#include "gfx/bitmap.h"

#include <algorithm>
#include <new>

#include "gfx/gdi_raster.h"
#include "gfx/pixel_count.h"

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
    // The room is blacked here because Adopt records every tile as black.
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
    // Swapping with an empty vector frees the memory, which clear would keep.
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
        // nRight below nLeft makes an empty span, so a loop from nLeft to nRight does nothing.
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
    // A rectangle wholly outside the bitmap clips to empty, and Union then leaves m_rcChanged as
    // it was.
    const CRect rcInside(std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, m_nWidth),
                         std::min(rc.bottom, m_nHeight));
    m_rcChanged = Union(m_rcChanged, rcInside);
}
