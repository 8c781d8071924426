// Drawing limited to a band of rows, and the drawn spans the bitmaps keep:
// a band gets exactly the pixels the whole drawing gives its rows, every
// pixel that is not black lies in its row's drawn span, and the black fill
// and the copy that use the spans leave the pixels a plain fill and copy
// leave.

#include "gfx/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

struct CStroke
{
    int x0, y0, x1, y1, nPen;
};

// A bitmap of nWidth x nHeight selected into a memory device context of
// its own, as the frame draws into one.
struct CCanvas
{
    CBitmap m_bitmap;
    CDC m_dc;

    CCanvas(int nWidth, int nHeight)
    {
        m_bitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight);
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.SelectObject(&m_bitmap);
    }
};

// Lines of every slope and length, inside, across and far outside a small
// bitmap, with thin and wide pens.
std::vector<CStroke> MakeStrokes(int nWidth, int nHeight, int nCount)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> x(-nWidth / 2, nWidth + nWidth / 2), y(-nHeight / 2, nHeight + nHeight / 2);
    std::uniform_int_distribution<int> pen(0, 3);
    std::vector<CStroke> strokes;
    for (int i = 0; i < nCount; ++i)
        strokes.push_back({x(random), y(random), x(random), y(random), pen(random)});
    strokes.push_back({-2000000000, 3, 2000000000, nHeight - 3, 1});
    strokes.push_back({5, -2000000000, nWidth - 5, 2000000000, 3});
    return strokes;
}

class CPens
{
public:
    CPens()
    {
        const int anWidth[4] = {0, 1, 4, 9};
        for (int i = 0; i < 4; ++i)
            m_aPen[i].CreatePen(PS_SOLID, anWidth[i], RGB(40 * i + 80, 200 - 30 * i, 17 * i + 1));
    }
    CPen m_aPen[4];
};

void Draw(CDC& dc, CPens& pens, const std::vector<CStroke>& strokes)
{
    for (const CStroke& s : strokes) {
        dc.SelectObject(&pens.m_aPen[s.nPen]);
        dc.MoveTo(s.x0, s.y0);
        dc.LineTo(s.x1, s.y1);
    }
}

// Every pixel that is not black lies in its row's drawn span.
void ExpectSpansHoldTheInk(const CBitmap& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        int nLeft = 0, nRight = -1;
        const bool bDrawn = bitmap.DrawnSpan(y, nLeft, nRight);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.PixelAt(x, y) != 0) {
                ASSERT_TRUE(bDrawn && x >= nLeft && x <= nRight) << x << "," << y;
            }
        }
    }
}

std::vector<uint32_t> PixelsOf(const CBitmap& bitmap)
{
    const uint32_t* p = bitmap.Pixels();
    return std::vector<uint32_t>(p, p + static_cast<size_t>(bitmap.Width()) * bitmap.Height());
}

TEST(GdiBands, BandsTogetherDrawWhatTheWholeDrawingDraws)
{
    constexpr int W = 61, H = 47;
    CPens pens;
    const std::vector<CStroke> strokes = MakeStrokes(W, H, 300);
    CCanvas whole(W, H);
    Draw(whole.m_dc, pens, strokes);
    ExpectSpansHoldTheInk(whole.m_bitmap);

    // Band counts that do and do not divide the height, one row each, and
    // bands that reach past the bitmap.
    for (int nBands : {1, 2, 3, 5, 47}) {
        CBitmap banded;
        banded.CreateCompatibleBitmap(nullptr, W, H);
        for (int b = 0; b < nBands; ++b) {
            CDC band;
            band.CreateCompatibleDC(nullptr);
            band.SelectObject(&banded);
            const int nTop = b == 0 ? -100 : H * b / nBands;
            const int nBottom = b == nBands - 1 ? H + 100 : H * (b + 1) / nBands;
            band.SetBand(nTop, nBottom);
            Draw(band, pens, strokes);
        }
        EXPECT_EQ(PixelsOf(banded), PixelsOf(whole.m_bitmap)) << nBands << " bands";
        ExpectSpansHoldTheInk(banded);
    }
}

TEST(GdiBands, ABandDrawsNothingOutsideItsRows)
{
    constexpr int W = 40, H = 30;
    CPens pens;
    CCanvas canvas(W, H);
    canvas.m_dc.SetBand(10, 12);
    Draw(canvas.m_dc, pens, MakeStrokes(W, H, 200));
    canvas.m_dc.FillSolidRect(CRect(0, 0, W, H), RGB(1, 2, 3));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(canvas.m_bitmap.PixelAt(x, y) != 0, y >= 10 && y < 12) << x << "," << y;
}

// Every pixel that is not black lies in a drawn tile of its row.
void ExpectTilesHoldTheInk(const CBitmap& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint64_t nTiles = bitmap.DrawnTiles(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.PixelAt(x, y) != 0) {
                ASSERT_NE(nTiles >> (x >> bitmap.TileShift()) & 1, 0u) << x << "," << y;
            }
        }
    }
}

struct CFillAndCopy
{
    CRect rcFill;           // blacked in the source after drawing
    int x, y, w, h, xs, ys; // the copy into the target
};

// Draws part of the strokes into a source nSrcWidth x nHeight, blacks a
// rectangle of it and copies a block of it into a target nDstWidth x
// nHeight, case after case, each over what the earlier ones left; the
// pixels must be the plain fill's and the plain copy's, the drawn tiles
// and spans must hold the ink, and every pixel the copy changed must lie in
// the bounds the target reports as changed.
void ExpectFillAndCopyOfThePlainOperations(int nSrcWidth, int nDstWidth, int nHeight,
                                           const std::vector<CFillAndCopy>& cases)
{
    const int W = nSrcWidth, H = nHeight, WD = nDstWidth;
    CPens pens;
    const std::vector<CStroke> strokes = MakeStrokes(W, H, 400);
    CCanvas source(W, H), target(WD, H);
    CBitmap& src = source.m_bitmap;
    CBitmap& dst = target.m_bitmap;
    CDC& srcDC = source.m_dc;
    CDC& dstDC = target.m_dc;

    std::mt19937 random(7);
    for (size_t i = 0; i < cases.size(); ++i) {
        const CFillAndCopy& c = cases[i];
        // Each case draws a different part of the strokes over what the
        // earlier cases left, so the target's old spans vary too.
        std::vector<CStroke> part;
        for (const CStroke& s : strokes)
            if (random() % 3 == 0)
                part.push_back(s);
        Draw(srcDC, pens, part);
        ExpectTilesHoldTheInk(src);
        std::vector<uint32_t> expectSrc = PixelsOf(src);
        for (int y = std::max(c.rcFill.top, 0); y < std::min(c.rcFill.bottom, H); ++y)
            for (int x = std::max(c.rcFill.left, 0); x < std::min(c.rcFill.right, W); ++x)
                expectSrc[static_cast<size_t>(y) * W + x] = 0;
        srcDC.FillSolidRect(c.rcFill, RGB(0, 0, 0));
        ASSERT_EQ(PixelsOf(src), expectSrc) << "fill, case " << i;
        ExpectSpansHoldTheInk(src);
        ExpectTilesHoldTheInk(src);

        std::vector<uint32_t> expectDst = PixelsOf(dst);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < WD; ++x) {
                const int sx = x - c.x + c.xs, sy = y - c.y + c.ys;
                if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < W && sy >= 0 && sy < H)
                    expectDst[static_cast<size_t>(y) * WD + x] = expectSrc[static_cast<size_t>(sy) * W + sx];
            }
        dst.TakeChanged();
        const std::vector<uint32_t> before = PixelsOf(dst);
        ASSERT_TRUE(dstDC.BitBlt(c.x, c.y, c.w, c.h, &srcDC, c.xs, c.ys, SRCCOPY));
        ASSERT_EQ(PixelsOf(dst), expectDst) << "copy, case " << i;
        ExpectSpansHoldTheInk(dst);
        ExpectTilesHoldTheInk(dst);
        const CRect rc = dst.TakeChanged();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < WD; ++x) {
                if (before[static_cast<size_t>(y) * WD + x] != expectDst[static_cast<size_t>(y) * WD + x]) {
                    ASSERT_TRUE(x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) << x << "," << y;
                }
            }
    }
}

// The black fill and the copy keep the spans and black or move only what
// they cover; the result must be the plain fill's and the plain copy's.
TEST(GdiDamage, FillAndCopyLeaveThePixelsOfThePlainOperations)
{
    constexpr int W = 53, H = 37;
    ExpectFillAndCopyOfThePlainOperations(W, W, H,
                                          {
                                              {CRect(0, 0, W, H), 0, 0, W, H, 0, 0},
                                              {CRect(5, 3, 30, 20), 0, 0, W, H, 0, 0},
                                              {CRect(-10, -10, 100, 100), 0, 0, W, H, 0, 0},
                                              {CRect(0, 0, 0, 0), 3, 2, 20, 30, 7, 1},
                                              {CRect(10, 0, 11, H), -4, 5, W, H, 0, 0},
                                              {CRect(0, 0, W, H), 10, 10, 5, 5, 0, 0},
                                              {CRect(20, 10, 40, 30), 0, 0, W, H, 0, 0},
                                          });
}

// The same with tiles several pixels wide: widths whose last tile the row's
// end cuts short (65, 130, 1000, 4097), 1920 and 3840 whose tiles divide
// them, and 4097, past 64 tiles of 64 columns. Fills and blocks that start
// and end inside tiles, copies in the same columns (runs of tiles) and
// shifted by a column or more (the hull of the spans), and targets one
// column wider (tiles as wide, the last one cut short elsewhere) and twice
// as wide (tiles twice as wide).
TEST(GdiDamage, FillAndCopyWithWideTilesLeaveThePixelsOfThePlainOperations)
{
    constexpr int H = 13;
    for (int W : {65, 130, 1000, 1920, 3840, 4097}) {
        SCOPED_TRACE(W);
        CBitmap probe;
        probe.CreateCompatibleBitmap(nullptr, W, 1);
        const int t = 1 << probe.TileShift(); // the tile width
        const std::vector<CFillAndCopy> cases = {
            {CRect(t + 1, 2, W - t - 1, 9), 0, 0, W, H, 0, 0},
            {CRect(t - 1, 0, 3 * t + 1, H), t + 1, 1, 2 * t, H, t + 1, 0},
            {CRect(W - 1, 0, W + 5, H), 0, 0, W, H, 0, 0},
            {CRect(W / 2, 3, W, 4), 1, 0, W, H, 0, 0},
            {CRect(-3, 5, t / 2 + 1, 11), 0, 2, W - 3, 7, 3, 0},
            {CRect(0, 0, W, H), 0, 0, W, H, 0, 0},
            {CRect(W - t + 1, 0, W, H), W - t - 2, 0, t + 2, H, W - t - 2, 0},
            {CRect(0, 0, 0, 0), 0, 0, W, H, 0, 0},
        };
        ExpectFillAndCopyOfThePlainOperations(W, W, H, cases);
        ExpectFillAndCopyOfThePlainOperations(W, W + 1, H, cases);
        ExpectFillAndCopyOfThePlainOperations(W, 2 * W + 1, H, cases);
    }
}

TEST(GdiDamage, WritingThePixelsDirectlyCountsThemAllAsDrawn)
{
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 8, 4);
    int nLeft = 0, nRight = 0;
    EXPECT_FALSE(bitmap.DrawnSpan(2, nLeft, nRight));
    bitmap.Pixels()[2 * 8 + 5] = 0x123456;
    ASSERT_TRUE(bitmap.DrawnSpan(2, nLeft, nRight));
    EXPECT_EQ(nLeft, 0);
    EXPECT_EQ(nRight, 7);
    // A black fill over whole rows makes them black and undrawn again.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 8, 4), RGB(0, 0, 0));
    EXPECT_FALSE(bitmap.DrawnSpan(2, nLeft, nRight));
    EXPECT_EQ(bitmap.PixelAt(5, 2), 0u);
}

// A row is split into at most 64 tiles of a power-of-two width, the
// narrowest that fits.
TEST(GdiTiles, TilesAreTheNarrowestPowerOfTwoThatGivesAtMost64)
{
    const struct
    {
        int nWidth, nTileWidth;
    } table[] = {{1, 1}, {64, 1}, {65, 2}, {128, 2}, {129, 4}, {1920, 32}, {3840, 64}, {4096, 64}, {4097, 128}};
    for (const auto& row : table) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, row.nWidth, 2));
        EXPECT_EQ(1 << bitmap.TileShift(), row.nTileWidth) << row.nWidth;
        // All drawn: every tile of the row, the last one too, and no more.
        bitmap.MarkAllDrawn();
        const int nTiles = (row.nWidth + row.nTileWidth - 1) / row.nTileWidth;
        EXPECT_EQ(bitmap.DrawnTiles(1), nTiles == 64 ? ~uint64_t(0) : (uint64_t(1) << nTiles) - 1) << row.nWidth;
        int nLeft = -1, nRight = -1;
        ASSERT_TRUE(bitmap.DrawnSpan(1, nLeft, nRight));
        EXPECT_EQ(nLeft, 0);
        EXPECT_EQ(nRight, row.nWidth - 1);
    }
}

// A black fill blacks exactly its rectangle; a tile it covers only in part
// keeps its bit (and its pixels outside the rectangle), one it covers whole
// loses it, the last tile of a row whose end cuts it short counting as
// whole when the rectangle reaches the row's end.
TEST(GdiTiles, ABlackFillClearsOnlyTheTilesItCoversWhole)
{
    // 202 columns in tiles of 4: tile 50 holds columns 200 and 201 only.
    constexpr int W = 202, H = 3;
    const struct
    {
        int nLeft, nRight;    // the fill's columns [nLeft, nRight)
        uint64_t nTilesAfter; // of the row drawn whole
    } table[] = {
        {10, 21, ~(uint64_t(3) << 3)},    // 2 and 5 in part, 3 and 4 whole
        {8, 24, ~(uint64_t(15) << 2)},    // 2 to 5 whole
        {9, 12, ~uint64_t(0)},            // tile 2 in part only
        {196, 202, ~(uint64_t(3) << 49)}, // 49 whole, 50 up to the row's end
        {196, 201, ~(uint64_t(1) << 49)}, // 50 in part
        {-50, 300, 0},                    // all
        {0, 1, ~uint64_t(0)},             // tile 0 in part
    };
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(9, 8, 7));
    for (const auto& row : table) {
        CCanvas canvas(W, H);
        CBitmap& bitmap = canvas.m_bitmap;
        CDC& dc = canvas.m_dc;
        dc.SelectObject(&pen);
        dc.MoveTo(0, 1);
        dc.LineTo(W, 1);
        const uint64_t nAll = (uint64_t(1) << 51) - 1;
        ASSERT_EQ(bitmap.DrawnTiles(1), nAll);
        dc.FillSolidRect(CRect(row.nLeft, 0, row.nRight, H), RGB(0, 0, 0));
        EXPECT_EQ(bitmap.DrawnTiles(1), row.nTilesAfter & nAll) << row.nLeft << ".." << row.nRight;
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(bitmap.PixelAt(x, 1), x >= row.nLeft && x < row.nRight ? 0u : PixelFromColor(RGB(9, 8, 7)))
                << x << " after " << row.nLeft << ".." << row.nRight;
        EXPECT_EQ(bitmap.DrawnTiles(0), 0u);
        EXPECT_EQ(bitmap.DrawnTiles(2), 0u);
    }
}

// Rows whose drawn tiles are a few runs far apart (blacked and copied a run
// at a time) and rows where most tiles between the first and the last are
// drawn (all of that at once), inked up to both ends of every run: the copy
// gives the target the source's pixels, the black fill blacks them all, and
// the copy of the blacked source blacks the target again.
TEST(GdiTiles, EveryRunOfTilesIsBlackedAndCopiedWhole)
{
    // 256 columns in tiles of 4.
    constexpr int W = 256, H = 4;
    const std::vector<std::vector<std::pair<int, int>>> table = {
        {{2, 2}, {10, 10}, {30, 32}, {63, 63}}, // runs far apart
        {{0, 0}, {2, 3}, {5, 5}},               // most of the hull drawn
        {{0, 63}},                              // all
        {{7, 8}, {60, 61}},
    };
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    for (const auto& runs : table) {
        CCanvas source(W, H), target(W, H);
        CBitmap& src = source.m_bitmap;
        CBitmap& dst = target.m_bitmap;
        CDC& srcDC = source.m_dc;
        CDC& dstDC = target.m_dc;
        srcDC.SelectObject(&pen);
        ASSERT_EQ(src.TileShift(), 2);
        for (const auto& run : runs) {
            // Rows 1 and 2, each run's tiles from their first column to
            // their last.
            for (int y = 1; y <= 2; ++y) {
                srcDC.MoveTo(run.first * 4, y);
                srcDC.LineTo(run.second * 4 + 4, y);
            }
        }
        ASSERT_TRUE(dstDC.BitBlt(0, 0, W, H, &srcDC, 0, 0, SRCCOPY));
        ASSERT_EQ(PixelsOf(dst), PixelsOf(src));
        ExpectTilesHoldTheInk(dst);
        srcDC.FillSolidRect(CRect(0, 0, W, H), RGB(0, 0, 0));
        EXPECT_EQ(PixelsOf(src), std::vector<uint32_t>(static_cast<size_t>(W) * H, 0u));
        ASSERT_TRUE(dstDC.BitBlt(0, 0, W, H, &srcDC, 0, 0, SRCCOPY));
        EXPECT_EQ(PixelsOf(dst), std::vector<uint32_t>(static_cast<size_t>(W) * H, 0u));
        for (int y = 0; y < H; ++y) {
            EXPECT_EQ(src.DrawnTiles(y), 0u);
            EXPECT_EQ(dst.DrawnTiles(y), 0u);
        }
    }
}

// A thin line marks in each row exactly the tiles of the pixels it draws
// there, not every tile between its ends: a long diagonal of a frame marks
// one or two tiles a row where its bounding box spans the whole width.
// Lines shallow and steep, in all four directions, clipped at the edges,
// whole and in bands.
TEST(GdiTiles, AThinLineMarksTheTilesOfItsPixels)
{
    constexpr int W = 1920, H = 1080;
    const struct
    {
        int x0, y0, x1, y1;
        bool bDiagonal; // runs shorter than a tile: at most two tiles a row
    } table[] = {
        {0, 0, W - 1, H - 1, true},
        {W - 1, 0, 0, H - 1, true},
        {W - 1, H - 1, 0, 0, true},
        {0, H - 1, W - 1, 0, true},
        {3, 5, 700, H - 2, true},
        {700, H - 2, 3, 5, true},
        {-500, -300, W + 900, H + 200, true},
        {W / 2, -4000, W / 2 + 31, 4000, false},
        // Runs of hundreds of pixels, the last row's cut short by the end.
        {0, 10, W - 1, 14, false},
        {W - 1, 500, 5, 498, false},
        {7, 20, 300, 20, false},
    };
    CPen pen;
    pen.CreatePen(PS_SOLID, 0, RGB(200, 100, 50));
    for (const auto& line : table) {
        for (int nBands : {1, 3}) {
            SCOPED_TRACE(testing::Message() << line.x0 << "," << line.y0 << " to " << line.x1 << "," << line.y1 << ", "
                                            << nBands << " bands");
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(nullptr, W, H);
            for (int b = 0; b < nBands; ++b) {
                CDC dc;
                dc.CreateCompatibleDC(nullptr);
                dc.SelectObject(&bitmap);
                dc.SelectObject(&pen);
                if (nBands > 1)
                    dc.SetBand(H * b / nBands, H * (b + 1) / nBands);
                dc.MoveTo(line.x0, line.y0);
                dc.LineTo(line.x1, line.y1);
            }
            const int nShift = bitmap.TileShift();
            size_t nMarked = 0, nRows = 0;
            int nInkLeft = W, nInkRight = -1;
            for (int y = 0; y < H; ++y) {
                uint64_t nInkTiles = 0;
                for (int x = 0; x < W; ++x)
                    if (bitmap.PixelAt(x, y) != 0) {
                        nInkTiles |= uint64_t(1) << (x >> nShift);
                        nInkLeft = std::min(nInkLeft, x);
                        nInkRight = std::max(nInkRight, x);
                    }
                ASSERT_EQ(bitmap.DrawnTiles(y), nInkTiles) << "row " << y;
                nMarked += static_cast<size_t>(__builtin_popcountll(nInkTiles));
                nRows += nInkTiles != 0;
            }
            ASSERT_GT(nRows, 0u);
            if (line.bDiagonal) {
                // Against the tiles of the line's bounding box in each of
                // its rows, which is what a clear would otherwise cover.
                const size_t nBoxTiles = nRows * static_cast<size_t>((nInkRight >> nShift) - (nInkLeft >> nShift) + 1);
                EXPECT_LE(nMarked, 2 * nRows);
                EXPECT_LT(10 * nMarked, nBoxTiles);
            }
        }
    }
}

} // namespace
