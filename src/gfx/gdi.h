#pragma once

// Our drawing layer: points, rectangles, colours, pens, bitmaps and device
// contexts, with the operations the viewer draws with. A bitmap is plain
// memory, so a memory device context draws with no display at all; the
// window's device context draws into the pixels the backend shows.
//
// Pixels are 32-bit 0x00RRGGBB, row-major, top row first. Colours arrive as
// COLORREF (red + green * 256 + blue * 65536) and are turned into pixels
// once, when a pen is made or a fill is asked for.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/verify.h"

typedef uint32_t COLORREF;
typedef uint32_t DWORD;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

// The pixel value of a colour: 0x00RRGGBB.
constexpr uint32_t PixelFromColor(COLORREF c)
{
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

constexpr int PS_SOLID = 0;
constexpr unsigned OBJ_PEN = 1;
constexpr unsigned OBJ_BITMAP = 7;
constexpr DWORD SRCCOPY = 0x00CC0020;

struct CPoint
{
    int x = 0;
    int y = 0;
    CPoint() = default;
    CPoint(int nX, int nY) : x(nX), y(nY) {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// The rectangle that holds both; an empty one adds nothing.
CRect Union(const CRect& a, const CRect& b);
// The part the two share, empty (0, 0, 0, 0) when they share none.
CRect Intersection(const CRect& a, const CRect& b);

// A drawing object that a device context can hold selected.
class CGdiObject
{
public:
    explicit CGdiObject(unsigned nType) : m_nType(nType) {}
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    unsigned GetObjectType() const { return m_nType; }

private:
    unsigned m_nType;
};

class CPen : public CGdiObject
{
public:
    CPen() : CGdiObject(OBJ_PEN) {}

    // A solid pen. Width 0 or 1 draws one-pixel lines that leave out their
    // last pixel; a wider pen fills every pixel whose centre lies within
    // width / 2 of the segment between the two pixel centres (round ends).
    // Returns false, making nothing, for a style other than PS_SOLID, a
    // negative width or a pen that is made already.
    bool CreatePen(int nStyle, int nWidth, COLORREF color);
    // A deleted pen can be made again. A DC that still holds it draws no
    // lines with it until another pen is selected.
    bool DeleteObject();

    bool IsCreated() const { return m_bCreated; }
    int Width() const { return m_nWidth; }
    uint32_t Pixel() const { return m_nPixel; }

private:
    bool m_bCreated = false;
    int m_nWidth = 0;
    uint32_t m_nPixel = 0;
};

class CDC;
struct CRasterTarget;

class CBitmap : public CGdiObject
{
public:
    CBitmap() : CGdiObject(OBJ_BITMAP) {}

    // A bitmap of width x height pixels, all black. pDC may be null: every
    // bitmap has the one pixel format. Returns false for a size below 1;
    // running out of memory raises std::bad_alloc. A bitmap that is made
    // already stays as it is and gives false.
    bool CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // The same over room kept elsewhere for nWidth x nHeight pixels, rows
    // of nWidth one after another (such as memory the desktop reads the
    // window from): it is made black, and must outlive the bitmap.
    bool CreateOver(uint32_t* pRoom, int nWidth, int nHeight);
    bool DeleteObject();
    // Trades pixels, size and all that is known of them with other (a
    // window drawn into two rooms in turn).
    void Swap(CBitmap& other);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Writable pixels. The bitmap cannot see what is written through them,
    // so from then on it counts every pixel as drawn and changed.
    uint32_t* Pixels();
    const uint32_t* Pixels() const { return m_pPixels; }
    // The pixel at (x, y), which must lie inside the bitmap.
    uint32_t PixelAt(int x, int y) const
    {
        VEXLOR_VERIFY(x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight, "a pixel read must lie inside the bitmap");
        return m_pPixels[static_cast<size_t>(y) * m_nWidth + x];
    }

    // The drawn span of row y: every pixel of the row outside the columns
    // [nLeft, nRight] is black. False, with nothing drawn in the row, when
    // the whole row is black. The device contexts keep, per row, which
    // column tiles hold drawn pixels (see gdi_raster.h) as they draw, so
    // that clearing and copying a frame costs what was drawn in it rather
    // than the whole bitmap; the span runs from the first column of the
    // first such tile to the last column of the last one.
    bool DrawnSpan(int y, int& nLeft, int& nRight) const;
    // The drawn tiles of row y, bit k for the columns [k << TileShift(),
    // (k + 1) << TileShift()): every pixel of the row in a tile whose bit is
    // clear is black.
    uint64_t DrawnTiles(int y) const
    {
        VEXLOR_VERIFY(y >= 0 && y < m_nHeight, "the row must lie inside the bitmap");
        return m_anDrawnTiles[static_cast<size_t>(y)];
    }
    int TileShift() const { return m_nTileShift; }
    // Counts every pixel as drawn (for instance after writing them by
    // other means than a device context).
    void MarkAllDrawn();
    // The bounds of every pixel that may have changed since the last call
    // (empty when none has), and a fresh start: what a window needs to
    // show again.
    CRect TakeChanged();
    void AddChanged(const CRect& rc);

private:
    friend class CDC;

    // Takes the black pixels of a new bitmap of nWidth x nHeight.
    bool Adopt(uint32_t* pBlackPixels, int nWidth, int nHeight);

    int m_nWidth = 0;
    int m_nHeight = 0;
    // The pixels: m_ownPixels' or room kept elsewhere.
    uint32_t* m_pPixels = nullptr;
    std::vector<uint32_t> m_ownPixels;
    // Per row, the tiles of 2^m_nTileShift columns that may hold pixels
    // other than black; 0 for a black row.
    std::vector<uint64_t> m_anDrawnTiles;
    int m_nTileShift = 0;
    CRect m_rcChanged;
};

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
