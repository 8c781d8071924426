#pragma once

// The device context: what every line, fill and copy is drawn through.

#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gfx/pen.h"
#include "gfx/point.h"
#include "gfx/rect.h"

constexpr DWORD SRCCOPY = 0x00CC0020;

struct CRasterTarget;

// A drawing target. A memory DC draws into the bitmap selected into it (and
// draws nothing while none is); a window DC draws into the window's pixels.
// Every operation clips to the target before it rasterises.
class CDC
{
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this an off-screen DC; pDC may be null. False if it is one
    // already.
    bool CreateCompatibleDC(CDC* pDC);
    // Lets go of the bitmap, takes back the default pen and ends the
    // off-screen DC. False if it was none.
    bool DeleteDC();

    // Each returns the object of the same kind selected before. A pen that
    // is null or not made (never, or deleted) leaves the selection as it was
    // and returns null. Only an off-screen DC takes bitmaps; a null bitmap
    // lets go of the one selected, so the previous one can be put back
    // whatever it was; a bitmap that is not made is refused with null.
    CPen* SelectObject(CPen* pPen);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // The pen (OBJ_PEN) or bitmap (OBJ_BITMAP) selected now.
    CGdiObject* GetCurrentObject(unsigned nObjectType) const;
    // The pixels this DC draws into: the bitmap selected into an off-screen
    // DC, the window's pixels for a window's DC; null when there are none.
    // Another DC that selects them can draw into the same pixels, in rows
    // of its own (SetBand) while this one is not used.
    CBitmap* GetTargetBitmap() const { return Target(); }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint pt) { return MoveTo(pt.x, pt.y); }
    // Draws from the current position to (x, y) with the selected pen; the
    // current position becomes (x, y).
    bool LineTo(int x, int y);
    bool LineTo(CPoint pt) { return LineTo(pt.x, pt.y); }

    void FillSolidRect(const CRect& rc, COLORREF color);
    // Copies a w x h block of pSrc's pixels from (xSrc, ySrc) to (x, y),
    // clipped to both targets. Only SRCCOPY is supported.
    bool BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrc, int xSrc, int ySrc, DWORD dwRop);
    // Copies only some channels of a block, as BitBlt copies all of them:
    // each target pixel becomes (target & ~nMask) | (source & nMask), for
    // nMask a set of pixel bits (0x00RRGGBB). Two such copies of the pictures
    // of two eyes, one with the red bits and one with the rest, make a
    // red-cyan picture in exact integers.
    bool BitBltChannels(int x, int y, int nWidth, int nHeight, CDC* pSrc, int xSrc, int ySrc, uint32_t nMask);

    // Limits every later drawing operation of this DC to the rows
    // nTop <= y < nBottom of its target: a band of a frame that several
    // threads draw at once, each into its own rows. The pixels a band gets
    // are exactly those the same operations give those rows with no limit.
    // A DC limited to a band leaves the bitmap's record of changed pixels
    // to whoever runs the bands, since the bands share it.
    void SetBand(int nTop, int nBottom);

protected:
    // The pixels this DC draws into, or null when there are none.
    virtual CBitmap* Target() const { return m_pBitmap; }

private:
    static CRasterTarget RasterOf(CBitmap* pBitmap, int nTop, int nBottom);
    bool IsBand() const;

    CPen m_defaultPen; // black, one pixel: what a new DC holds
    CPen* m_pPen;
    CBitmap* m_pBitmap;
    CPoint m_ptCurrent;
    bool m_bMemory;
    int m_nBandTop;
    int m_nBandBottom;
};
