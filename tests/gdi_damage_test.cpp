// Drawing limited to a band of rows, and the drawn spans the bitmaps keep:
// a band gets exactly the pixels the whole drawing gives its rows, every
// pixel that is not black lies in its row's drawn span, and the black fill
// and the copy that use the spans leave the pixels a plain fill and copy
// leave.

#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

struct CStroke
{
    int x0, y0, x1, y1, nPen;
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
    CBitmap whole;
    whole.CreateCompatibleBitmap(nullptr, W, H);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&whole);
    Draw(dc, pens, strokes);
    ExpectSpansHoldTheInk(whole);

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
        EXPECT_EQ(PixelsOf(banded), PixelsOf(whole)) << nBands << " bands";
        ExpectSpansHoldTheInk(banded);
    }
}

TEST(GdiBands, ABandDrawsNothingOutsideItsRows)
{
    constexpr int W = 40, H = 30;
    CPens pens;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, W, H);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.SetBand(10, 12);
    Draw(dc, pens, MakeStrokes(W, H, 200));
    dc.FillSolidRect(CRect(0, 0, W, H), RGB(1, 2, 3));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(bitmap.PixelAt(x, y) != 0, y >= 10 && y < 12) << x << "," << y;
}

// The black fill and the copy keep the spans and black or move only what
// they cover; the result must be the plain fill's and the plain copy's.
TEST(GdiDamage, FillAndCopyLeaveThePixelsOfThePlainOperations)
{
    constexpr int W = 53, H = 37;
    CPens pens;
    const std::vector<CStroke> strokes = MakeStrokes(W, H, 400);
    CBitmap src, dst;
    src.CreateCompatibleBitmap(nullptr, W, H);
    dst.CreateCompatibleBitmap(nullptr, W, H);
    CDC srcDC, dstDC;
    srcDC.CreateCompatibleDC(nullptr);
    srcDC.SelectObject(&src);
    dstDC.CreateCompatibleDC(nullptr);
    dstDC.SelectObject(&dst);

    struct
    {
        CRect rcFill;             // blacked in the source after drawing
        int x, y, w, h, xs, ys;   // the copy into the target
    } cases[] = {
        {CRect(0, 0, W, H), 0, 0, W, H, 0, 0},
        {CRect(5, 3, 30, 20), 0, 0, W, H, 0, 0},
        {CRect(-10, -10, 100, 100), 0, 0, W, H, 0, 0},
        {CRect(0, 0, 0, 0), 3, 2, 20, 30, 7, 1},
        {CRect(10, 0, 11, H), -4, 5, W, H, 0, 0},
        {CRect(0, 0, W, H), 10, 10, 5, 5, 0, 0},
        {CRect(20, 10, 40, 30), 0, 0, W, H, 0, 0},
    };
    std::mt19937 random(7);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& c = cases[i];
        // Each case draws a different part of the strokes over what the
        // earlier cases left, so the target's old spans vary too.
        std::vector<CStroke> part;
        for (const CStroke& s : strokes)
            if (random() % 3 == 0)
                part.push_back(s);
        Draw(srcDC, pens, part);
        std::vector<uint32_t> expectSrc = PixelsOf(src);
        for (int y = std::max(c.rcFill.top, 0); y < std::min(c.rcFill.bottom, H); ++y)
            for (int x = std::max(c.rcFill.left, 0); x < std::min(c.rcFill.right, W); ++x)
                expectSrc[static_cast<size_t>(y) * W + x] = 0;
        srcDC.FillSolidRect(c.rcFill, RGB(0, 0, 0));
        ASSERT_EQ(PixelsOf(src), expectSrc) << "fill, case " << i;
        ExpectSpansHoldTheInk(src);

        std::vector<uint32_t> expectDst = PixelsOf(dst);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int sx = x - c.x + c.xs, sy = y - c.y + c.ys;
                if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < W && sy >= 0 && sy < H)
                    expectDst[static_cast<size_t>(y) * W + x] = expectSrc[static_cast<size_t>(sy) * W + sx];
            }
        dst.TakeChanged();
        const std::vector<uint32_t> before = PixelsOf(dst);
        ASSERT_TRUE(dstDC.BitBlt(c.x, c.y, c.w, c.h, &srcDC, c.xs, c.ys, SRCCOPY));
        ASSERT_EQ(PixelsOf(dst), expectDst) << "copy, case " << i;
        ExpectSpansHoldTheInk(dst);
        // Every pixel the copy changed lies in the bounds the target
        // reports as changed.
        const CRect rc = dst.TakeChanged();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (before[static_cast<size_t>(y) * W + x] != expectDst[static_cast<size_t>(y) * W + x]) {
                    ASSERT_TRUE(x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) << x << "," << y;
                }
            }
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

} // namespace
