#include "platform/gdi.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi_raster.h"

namespace {

// A bitmap that is made, as a block the rasteriser can write; empty for
// none (no bitmap selected, or one deleted while still selected).
CRasterTarget RasterOf(CBitmap* pBitmap)
{
    CRasterTarget target;
    if (pBitmap != nullptr && pBitmap->Width() > 0) {
        target.m_pPixels = pBitmap->Pixels();
        target.m_nWidth = pBitmap->Width();
        target.m_nHeight = pBitmap->Height();
    }
    return target;
}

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
    const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    if (nCount > m_pixels.max_size())
        throw std::bad_alloc();
    m_pixels.assign(nCount, 0);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

bool CBitmap::DeleteObject()
{
    if (m_nWidth == 0)
        return false;
    std::vector<uint32_t>().swap(m_pixels);
    m_nWidth = 0;
    m_nHeight = 0;
    return true;
}

CDC::CDC() : m_pPen(&m_defaultPen), m_pBitmap(nullptr), m_bMemory(false)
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

bool CDC::LineTo(int x, int y)
{
    const CRasterTarget target = RasterOf(Target());
    if (!target.IsEmpty() && m_pPen->IsCreated()) {
        if (m_pPen->Width() <= 1)
            RasterThinLine(target, m_ptCurrent.x, m_ptCurrent.y, x, y, m_pPen->Pixel());
        else
            RasterWideLine(target, m_ptCurrent.x, m_ptCurrent.y, x, y, m_pPen->Width(), m_pPen->Pixel());
    }
    m_ptCurrent = CPoint(x, y);
    return true;
}

void CDC::FillSolidRect(const CRect& rc, COLORREF color)
{
    RasterFillRect(RasterOf(Target()), rc.left, rc.top, rc.right, rc.bottom, PixelFromColor(color));
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrc, int xSrc, int ySrc, DWORD dwRop)
{
    if (dwRop != SRCCOPY || pSrc == nullptr || nWidth < 0 || nHeight < 0)
        return false;
    const CRasterTarget dst = RasterOf(Target());
    const CRasterTarget src = RasterOf(pSrc->Target());
    if (dst.IsEmpty() || src.IsEmpty())
        return true;

    int64_t c0, c1, r0, r1;
    OverlapOfBlock(x, xSrc, nWidth, dst.m_nWidth, src.m_nWidth, c0, c1);
    OverlapOfBlock(y, ySrc, nHeight, dst.m_nHeight, src.m_nHeight, r0, r1);
    if (c0 >= c1 || r0 >= r1)
        return true;

    // Within one bitmap, a block moved down is copied from its bottom row up
    // so no row is overwritten before it is read; memmove covers each row.
    const bool bBottomUp = dst.m_pPixels == src.m_pPixels && y > ySrc;
    const size_t nBytes = static_cast<size_t>(c1 - c0) * sizeof(uint32_t);
    for (int64_t n = 0; n < r1 - r0; ++n) {
        const int64_t r = bBottomUp ? r1 - 1 - n : r0 + n;
        uint32_t* pTo = dst.m_pPixels + static_cast<size_t>(y + r) * dst.m_nWidth + (x + c0);
        const uint32_t* pFrom = src.m_pPixels + static_cast<size_t>(ySrc + r) * src.m_nWidth + (xSrc + c0);
        std::memmove(pTo, pFrom, nBytes);
    }
    return true;
}
