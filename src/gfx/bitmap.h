#pragma once

// An image of 0x00RRGGBB pixels in memory, row-major, top row first, with a
// record of which parts of each row hold anything but black.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/verify.h"
#include "gfx/gdi_object.h"
#include "gfx/rect.h"

class CDC;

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
