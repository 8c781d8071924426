/*
 * Tests a GDI-style drawing layer (pens, bitmaps, memory DCs, lines, rectangle fills and block
 * copies) and its raw Raster* functions by drawing into small bitmaps and checking every pixel.
 * Two exact predicates decide which pixels should light. One is a step-by-step definition of a
 * thin line; the other is a 128/256-bit distance test for a wide one. ExpectMatchesReference
 * compares a whole canvas against them. Clipping is checked against these predicates for far-off
 * ends, and also by drawing one segment into a small canvas and into a shifted larger one that
 * holds it whole. Each test builds its own CCanvas and pens, so tests share no drawing state.
 */
#include "gfx/gdi.h"
#include "gfx/gdi_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "alloc_probe.h"

namespace {

// 128-bit integers let the predicates multiply two 64-bit coordinate differences without overflow.
// __extension__ keeps pedantic compilers from warning about the non-standard type.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Passed straight to the Raster* functions, which take a pixel value rather than a COLORREF. It is
// nonzero, so a pixel written with it reads as lit.
constexpr uint32_t kInk = 0xFFFFFF;

// A memory DC with its own bitmap selected, all black.
struct CCanvas
{
    CDC m_dc;
    CBitmap m_bitmap;

    // A fresh memory DC has no bitmap selected, so selecting the new one must return nullptr as
    // the previous bitmap. The bitmap starts all zero, which Lit treats as unlit.
    CCanvas(int nWidth, int nHeight)
    {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(m_bitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight));
        EXPECT_EQ(m_dc.SelectObject(&m_bitmap), nullptr);
    }

    // The pen is selected on each call and stays selected afterwards. Coordinates arrive as
    // int64_t so tables can hold far ends; every caller keeps them within int range, so the
    // narrowing loses nothing. As with any LineTo, a thin line leaves out its end pixel.
    void Line(CPen& pen, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
    {
        m_dc.SelectObject(&pen);
        m_dc.MoveTo(int(x0), int(y0));
        m_dc.LineTo(int(x1), int(y1));
    }
    // Any nonzero pixel counts as lit, so lines drawn in black cannot be seen this way; tests that
    // use Lit draw with CMadePen's default white.
    bool Lit(int x, int y) const { return m_bitmap.PixelAt(x, y) != 0; }
    // Counts lit pixels over the whole bitmap. Comparing this count with a list of expected pixels
    // proves that no others were lit.
    int LitCount() const
    {
        int n = 0;
        for (int y = 0; y < m_bitmap.Height(); ++y)
            for (int x = 0; x < m_bitmap.Width(); ++x)
                n += Lit(x, y);
        return n;
    }
};

struct CSegment
{
    // int64_t fields let the predicates take ends far past the bitmap, and mirrored ends such as 2
    // * px - ax, without overflow.
    int64_t x0, y0, x1, y1;
};

// A pen made on the spot.
struct CMadePen : CPen
{
    // White by default, so on a black canvas every pixel the pen draws reads as lit.
    explicit CMadePen(int nWidth, COLORREF color = RGB(255, 255, 255))
    {
        EXPECT_TRUE(CreatePen(PS_SOLID, nWidth, color));
    }
};

// The pixels of a one-pixel line by its definition, one step at a time:
// step i of max(|dx|, |dy|) has the minor offset floor((2*i*minor + major) /
// (2*major)), i.e. rounded with halves away from the start.
bool ReferenceThinLit(const CSegment& s, int64_t px, int64_t py)
{
    // Both deltas are taken from the start, so the same segment drawn backwards has a different
    // start pixel and rounds from the other end.
    const int64_t dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // A tie (an exact diagonal) makes x the major axis.
    const bool bXMajor = adx >= ady;
    const Int128 nMajor = bXMajor ? adx : ady, nMinor = bXMajor ? ady : adx;
    // A zero-length thin line lights nothing, because its only pixel is its excluded last one.
    if (nMajor == 0)
        return false;
    const int64_t majorDelta = bXMajor ? dx : dy, minorDelta = bXMajor ? dy : dx;
    const int64_t along = bXMajor ? px - s.x0 : py - s.y0;
    // i counts steps from the start along the major axis in the line's own direction. Steps 0
    // through nMajor - 1 are drawn, so the end pixel is never lit.
    const Int128 i = majorDelta < 0 ? -along : along;
    if (i < 0 || i >= nMajor)
        return false;
    // The numerator is nonnegative, so this division floors. For (0,0)->(4,2), steps 1, 2 and 3
    // give (4+4)/8 = 1, (8+4)/8 = 1 and (12+4)/8 = 2, which lights (1,1), (2,1) and (3,2). With
    // ends around 2^32 apart, 2*i*nMinor needs more than 64 bits.
    const Int128 k = (2 * i * nMinor + nMajor) / (2 * nMajor);
    // The offset k is applied in the minor direction's sign. Drawn backwards from (4,2), the same
    // steps give 2-1, 2-1 and 2-2, that is (3,1), (2,1) and (1,0).
    const Int128 minor = (bXMajor ? s.y0 : s.x0) + (minorDelta < 0 ? -k : k);
    return (bXMajor ? py : px) == minor;
}

// a * b as a 256-bit number (high, low), for a, b < 2^127.
void Multiply256(UInt128 a, UInt128 b, UInt128& hi, UInt128& lo)
{
    // m masks the low 64 bits, and the product is built schoolbook-style from four 64x64 partial
    // products. mid adds three values, each below 2^64, so it cannot overflow; its high bits carry
    // into hi. Because a, b < 2^127, hi also fits.
    const UInt128 m = ~uint64_t(0);
    const UInt128 p00 = (a & m) * (b & m), p01 = (a & m) * (b >> 64);
    const UInt128 p10 = (a >> 64) * (b & m), p11 = (a >> 64) * (b >> 64);
    const UInt128 mid = (p00 >> 64) + (p01 & m) + (p10 & m);
    lo = (p00 & m) | (mid << 64);
    hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
}

// Whether the centre of pixel (px, py) lies within w/2 of the segment
// between the centres of its end pixels, decided exactly.
bool ReferenceWideLit(const CSegment& s, int64_t w, int64_t px, int64_t py)
{
    // Pixel centres sit on integer coordinates. Everything is scaled by 4 so that the test against
    // w/2 stays in integers: 4*d^2 <= w^2.
    const Int128 ux = px - s.x0, uy = py - s.y0;
    const Int128 dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const Int128 w2 = Int128(w) * w;
    // t is the dot product of (pixel - start) with the direction. Its sign and its size against L
    // tell which part of the segment is nearest.
    const Int128 t = ux * dx + uy * dy;
    const Int128 L = dx * dx + dy * dy;
    // A start before the segment's foot means the start point is nearest. This branch also covers
    // a zero-length segment (L = 0, t = 0), which therefore lights a disc.
    if (t <= 0)
        return 4 * (ux * ux + uy * uy) <= w2;
    if (t >= L) {
        const Int128 vx = px - s.x1, vy = py - s.y1;
        return 4 * (vx * vx + vy * vy) <= w2;
    }
    // |c| / sqrt(L) is the perpendicular distance. The condition 4*c^2/L <= w^2 becomes (2c)^2 <=
    // w^2 * L, with no division and no rounding.
    Int128 c = ux * dy - uy * dx;
    if (c < 0)
        c = -c;
    UInt128 lh, ll, rh, rl;
    // With ends about 2^32 apart, 2c reaches about 2^66, so its square needs more than 128 bits;
    // both sides are formed as 256-bit numbers and compared high word first.
    Multiply256(UInt128(2 * c), UInt128(2 * c), lh, ll);
    Multiply256(UInt128(w2), UInt128(L), rh, rl);
    return lh < rh || (lh == rh && ll <= rl);
}

// Widths 0 and 1 share the thin definition, matching the test that width 0 draws as width 1.
bool ReferenceLit(const CSegment& s, int w, int64_t px, int64_t py)
{
    return w <= 1 ? ReferenceThinLit(s, px, py) : ReferenceWideLit(s, w, px, py);
}

// Every pixel of the canvas against the reference; returns how many the
// reference lights, so a case can show it tested something.
int ExpectMatchesReference(const CCanvas& canvas, const CSegment& s, int w)
{
    // Counts the pixels the reference lights, not the canvas's, so a case whose reference lights
    // nothing shows up in the caller's visibility check.
    int nLit = 0;
    for (int y = 0; y < canvas.m_bitmap.Height(); ++y)
        for (int x = 0; x < canvas.m_bitmap.Width(); ++x) {
            const bool bExpected = ReferenceLit(s, w, x, y);
            nLit += bExpected;
            // EXPECT rather than ASSERT, so one run reports every wrong pixel of the canvas.
            EXPECT_EQ(canvas.Lit(x, y), bExpected) << "pixel " << x << "," << y << " of " << s.x0 << "," << s.y0
                                                   << " -> " << s.x1 << "," << s.y1 << " width " << w;
        }
    return nLit;
}

// The same segment drawn into a small canvas and, moved by nOffset, into one
// large enough to hold all of it: the small canvas must show exactly the
// large one's pixels.
void ExpectClippedEqualsUnclipped(const CSegment& s, int w, int nSmallW, int nSmallH, int nOffset)
{
    // nOffset must exceed how far the segment plus half the pen width reaches outside the small
    // canvas, so that the large canvas draws it unclipped. For the random cases, x runs -100..164
    // and the half-width is at most 7. Shifted by 110, that gives at least 3 and at most 281,
    // inside a large width of 284.
    CCanvas small(nSmallW, nSmallH);
    CCanvas large(nSmallW + 2 * nOffset, nSmallH + 2 * nOffset);
    CMadePen pen(w);
    small.Line(pen, s.x0, s.y0, s.x1, s.y1);
    large.Line(pen, s.x0 + nOffset, s.y0 + nOffset, s.x1 + nOffset, s.y1 + nOffset);
    // ASSERT stops this helper at its first mismatch, keeping the output of a failing random
    // segment short.
    for (int y = 0; y < nSmallH; ++y)
        for (int x = 0; x < nSmallW; ++x)
            ASSERT_EQ(small.Lit(x, y), large.Lit(x + nOffset, y + nOffset))
                << "pixel " << x << "," << y << " of " << s.x0 << "," << s.y0 << " -> " << s.x1 << "," << s.y1
                << " width " << w;
}

// Checks both what the pen stores and what it writes. Pixel 1 is read because a line from 0 to 3
// lights only x = 0..2.
TEST(GdiPen, ColourBecomesItsPixelWhenThePenIsMade)
{
    struct
    {
        COLORREF color;
        uint32_t pixel;
    } cases[] = {
        {RGB(1, 2, 3), 0x010203},   {RGB(255, 0, 0), 0xFF0000},     {RGB(0, 255, 0), 0x00FF00},
        {RGB(0, 0, 255), 0x0000FF}, {RGB(167, 123, 123), 0xA77B7B},
    };
    for (const auto& c : cases) {
        CMadePen pen(1, c.color);
        EXPECT_EQ(pen.Pixel(), c.pixel);
        CCanvas canvas(4, 1);
        canvas.Line(pen, 0, 0, 3, 0);
        EXPECT_EQ(canvas.m_bitmap.PixelAt(1, 0), c.pixel);
    }
}

// A failed CreatePen leaves the pen unmade, so deleting it fails. A made pen refuses a second
// CreatePen and keeps its width 0, and it can be made again only after DeleteObject.
TEST(GdiPen, RefusesWhatItCannotMake)
{
    CPen pen;
    EXPECT_FALSE(pen.CreatePen(1, 1, 0));
    EXPECT_FALSE(pen.CreatePen(PS_SOLID, -1, 0));
    EXPECT_FALSE(pen.IsCreated());
    EXPECT_FALSE(pen.DeleteObject());
    EXPECT_TRUE(pen.CreatePen(PS_SOLID, 0, 0));
    EXPECT_FALSE(pen.CreatePen(PS_SOLID, 3, 0));
    EXPECT_EQ(pen.Width(), 0);
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_TRUE(pen.CreatePen(PS_SOLID, 3, 0));
}

TEST(GdiSelection, FreshDcHoldsABlackOnePixelPen)
{
    CCanvas canvas(4, 3);
    // Painting the canvas white makes the default black pen visible as zeros. The line ends at x =
    // 4, one past the edge, so all four columns of row 1 are drawn and row 0 stays white.
    canvas.m_dc.FillSolidRect(CRect(0, 0, 4, 3), RGB(255, 255, 255));
    auto* pPen = static_cast<CPen*>(canvas.m_dc.GetCurrentObject(OBJ_PEN));
    ASSERT_NE(pPen, nullptr);
    EXPECT_EQ(pPen->GetObjectType(), OBJ_PEN);
    EXPECT_EQ(pPen->Width(), 1);
    EXPECT_EQ(pPen->Pixel(), 0u);
    canvas.m_dc.MoveTo(0, 1);
    canvas.m_dc.LineTo(4, 1);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(canvas.m_bitmap.PixelAt(x, 0), 0xFFFFFFu);
        EXPECT_EQ(canvas.m_bitmap.PixelAt(x, 1), 0u);
    }
}

// Both SelectObject overloads must refuse a null, a never-made and a deleted pen. Refusing returns
// nullptr and leaves the current pen as it was.
TEST(GdiSelection, SelectReturnsThePreviousPenAndRefusesUnmadeOnes)
{
    CCanvas canvas(5, 1);
    CGdiObject* pDefault = canvas.m_dc.GetCurrentObject(OBJ_PEN);
    CMadePen red(1, RGB(255, 0, 0));
    CMadePen blue(1, RGB(0, 0, 255));
    CPen neverMade;
    CMadePen deleted(1, RGB(0, 255, 0));
    ASSERT_TRUE(deleted.DeleteObject());

    EXPECT_EQ(canvas.m_dc.SelectObject(&red), pDefault);
    EXPECT_EQ(canvas.m_dc.GetCurrentObject(OBJ_PEN), &red);
    EXPECT_EQ(canvas.m_dc.SelectObject(static_cast<CGdiObject*>(&blue)), &red);
    EXPECT_EQ(canvas.m_dc.GetCurrentObject(OBJ_PEN), &blue);

    CPen* refused[] = {nullptr, &neverMade, &deleted};
    for (CPen* p : refused) {
        EXPECT_EQ(canvas.m_dc.SelectObject(p), nullptr);
        EXPECT_EQ(canvas.m_dc.SelectObject(static_cast<CGdiObject*>(p)), nullptr);
        EXPECT_EQ(canvas.m_dc.GetCurrentObject(OBJ_PEN), &blue);
    }
    canvas.m_dc.MoveTo(0, 0);
    canvas.m_dc.LineTo(5, 0);
    EXPECT_EQ(canvas.m_bitmap.PixelAt(2, 0), 0x0000FFu);

    // The pen that GetCurrentObject gave can be put back.
    EXPECT_EQ(canvas.m_dc.SelectObject(static_cast<CPen*>(pDefault)), &blue);
    EXPECT_EQ(canvas.m_dc.GetCurrentObject(OBJ_PEN), pDefault);
    EXPECT_EQ(canvas.m_dc.GetCurrentObject(OBJ_BITMAP), &canvas.m_bitmap);
    // An object type the DC does not hold gives nullptr.
    EXPECT_EQ(canvas.m_dc.GetCurrentObject(99), nullptr);
}

// LineTo still reports success with a deleted pen selected, but nothing is drawn.
TEST(GdiSelection, PenDeletedWhileSelectedDrawsNothing)
{
    CCanvas canvas(5, 1);
    CMadePen pen(1);
    canvas.m_dc.SelectObject(&pen);
    ASSERT_TRUE(pen.DeleteObject());
    canvas.m_dc.MoveTo(0, 0);
    EXPECT_TRUE(canvas.m_dc.LineTo(5, 0));
    EXPECT_EQ(canvas.LitCount(), 0);
}

// Without a bitmap, the DC still keeps its current position. MoveTo returns the previous one,
// which starts at (0,0) and after LineTo is LineTo's end. Fills and block copies quietly do
// nothing and still succeed. A second CreateCompatibleDC and a second DeleteDC are both refused.
TEST(GdiDc, MemoryDcWithoutBitmapDrawsNothingButMoves)
{
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_FALSE(dc.CreateCompatibleDC(nullptr));
    CMadePen pen(7);
    dc.SelectObject(&pen);
    EXPECT_EQ(dc.MoveTo(3, 4), CPoint(0, 0));
    EXPECT_TRUE(dc.LineTo(10, 12));
    EXPECT_EQ(dc.MoveTo(0, 0), CPoint(10, 12));
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(1, 1, 1));
    CDC other;
    other.CreateCompatibleDC(&dc);
    EXPECT_TRUE(dc.BitBlt(0, 0, 5, 5, &other, 0, 0, SRCCOPY));
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BITMAP), nullptr);
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_FALSE(dc.DeleteDC());
}

TEST(GdiDc, BitmapsAreMadeWithoutADisplayAndSelectedOnlyIntoMemoryDcs)
{
    CBitmap bad;
    EXPECT_FALSE(bad.CreateCompatibleBitmap(nullptr, 0, 5));
    EXPECT_FALSE(bad.CreateCompatibleBitmap(nullptr, 5, -1));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 3, 2));
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, 4, 4));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bitmap.Pixels()[i], 0u);

    // A DC that was never created refuses a bitmap.
    CDC plain;
    EXPECT_EQ(plain.SelectObject(&bitmap), nullptr);
    EXPECT_EQ(plain.GetCurrentObject(OBJ_BITMAP), nullptr);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // An unmade bitmap is refused. Unlike pens, a null bitmap through the CBitmap* overload is
    // accepted: it deselects the current bitmap and returns it.
    EXPECT_EQ(dc.SelectObject(&bad), nullptr);
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CBitmap*>(nullptr)), &bitmap);
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BITMAP), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&bitmap)), nullptr);
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BITMAP), &bitmap);
    // Deleting the DC also drops its selected bitmap.
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BITMAP), nullptr);
}

// A bitmap over room kept elsewhere (the desktop's memory for a window):
// made black, drawn into where the room is, and the room left alone when
// the bitmap goes.
TEST(GdiDc, BitmapOverRoomKeptElsewhereDrawsIntoThatRoom)
{
    // The room starts filled with a nonzero pattern, so the check after CreateOver shows that it
    // zeroes the room.
    std::vector<uint32_t> room(4 * 3, 0xABCDEFu);
    CBitmap bitmap;
    // CreateOver refuses null memory, a zero width and a bitmap that is already made.
    EXPECT_FALSE(bitmap.CreateOver(nullptr, 4, 3));
    EXPECT_FALSE(bitmap.CreateOver(room.data(), 0, 3));
    ASSERT_TRUE(bitmap.CreateOver(room.data(), 4, 3));
    EXPECT_FALSE(bitmap.CreateOver(room.data(), 4, 3));
    EXPECT_EQ(room, std::vector<uint32_t>(4 * 3, 0u));
    const CBitmap& constBitmap = bitmap;
    EXPECT_EQ(constBitmap.Pixels(), room.data());

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(1, 1, 3, 2), RGB(0, 0, 255));
    dc.DeleteDC();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(room[static_cast<size_t>(y) * 4 + x], y == 1 && x >= 1 && x < 3 ? 0x0000FFu : 0u)
                << x << "," << y;
    int nLeft = 0, nRight = 0;
    // Only row 1 received the fill, so it alone reports a drawn span.
    EXPECT_TRUE(bitmap.DrawnSpan(1, nLeft, nRight));
    EXPECT_FALSE(bitmap.DrawnSpan(0, nLeft, nRight));

    // After DeleteObject the bitmap no longer points at the room, while the room keeps the pixels
    // drawn into it.
    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_EQ(constBitmap.Pixels(), nullptr);
    EXPECT_EQ(room[1 * 4 + 1], 0x0000FFu);
}

// Two bitmaps trade everything: a window drawn into two rooms in turn.
TEST(GdiDc, SwappedBitmapsTradePixelsSizeAndDrawnTiles)
{
    std::vector<uint32_t> room(2 * 2, 0u);
    CBitmap own, over;
    ASSERT_TRUE(own.CreateCompatibleBitmap(nullptr, 3, 1));
    ASSERT_TRUE(over.CreateOver(room.data(), 2, 2));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&over);
    dc.FillSolidRect(CRect(1, 1, 2, 2), RGB(255, 0, 0));
    const uint32_t* pOwnPixels = static_cast<const CBitmap&>(own).Pixels();
    // Over's changed area is taken before the swap, yet after it the swapped bitmap still reports
    // row 1 as drawn, so DrawnSpan does not depend on TakeChanged.
    over.TakeChanged();

    own.Swap(over);
    const CBitmap& swapped = own;
    EXPECT_EQ(swapped.Width(), 2);
    EXPECT_EQ(swapped.Height(), 2);
    EXPECT_EQ(swapped.Pixels(), room.data());
    EXPECT_EQ(swapped.PixelAt(1, 1), 0xFF0000u);
    int nLeft = 0, nRight = 0;
    EXPECT_TRUE(swapped.DrawnSpan(1, nLeft, nRight));
    EXPECT_FALSE(swapped.DrawnSpan(0, nLeft, nRight));
    EXPECT_EQ(over.Width(), 3);
    EXPECT_EQ(static_cast<const CBitmap&>(over).Pixels(), pOwnPixels);
    EXPECT_FALSE(over.TakeChanged().IsEmpty()); // own's whole, made and not yet taken

    // Drawing goes where the pixels now are.
    dc.SelectObject(&own);
    dc.FillSolidRect(CRect(0, 0, 1, 1), RGB(0, 255, 0));
    dc.DeleteDC();
    EXPECT_EQ(room[0], 0x00FF00u);
}

TEST(GdiRect, IntersectionIsTheSharedPartOrEmpty)
{
    struct CCase
    {
        CRect a, b, expected;
    };
    // Each case compares all four sides and the emptiness, so an empty result must come back as
    // the all-zero CRect, not merely as some empty rectangle.
    const CCase aCases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20), CRect(5, 5, 10, 10)},
        {CRect(0, 0, 10, 10), CRect(2, 3, 4, 5), CRect(2, 3, 4, 5)},
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect()}, // touching sides share nothing
        {CRect(0, 0, 10, 10), CRect(-5, 20, 5, 30), CRect()},
        {CRect(), CRect(0, 0, 10, 10), CRect()},
    };
    for (const CCase& c : aCases) {
        const CRect rc = Intersection(c.a, c.b);
        EXPECT_EQ(rc.left, c.expected.left);
        EXPECT_EQ(rc.top, c.expected.top);
        EXPECT_EQ(rc.right, c.expected.right);
        EXPECT_EQ(rc.bottom, c.expected.bottom);
        EXPECT_EQ(rc.IsEmpty(), c.expected.IsEmpty());
    }
}

// Drawing and filling after the selected bitmap is deleted must not touch any pixels, and the
// bitmap stays at width 0.
TEST(GdiDc, BitmapDeletedWhileSelectedIsNoTarget)
{
    CCanvas canvas(4, 4);
    ASSERT_TRUE(canvas.m_bitmap.DeleteObject());
    CMadePen pen(3);
    canvas.Line(pen, 0, 0, 3, 3);
    canvas.m_dc.FillSolidRect(CRect(0, 0, 4, 4), RGB(9, 9, 9));
    EXPECT_EQ(canvas.m_bitmap.Width(), 0);
}

// The window DC draws into pixels of its own through the Target hook.
class CPixelsDC : public CDC
{
public:
    // The DC never selects a bitmap and is never created; the only target it draws into is the one
    // it is given. It does not own pScreen.
    explicit CPixelsDC(CBitmap* pScreen) : m_pScreen(pScreen) {}

protected:
    // The override redirects all drawing and BitBlt destination writes to m_pScreen.
    CBitmap* Target() const override { return m_pScreen; }

private:
    CBitmap* m_pScreen;
};

TEST(GdiDc, DerivedDcDrawsIntoTheTargetItNames)
{
    CBitmap screen;
    screen.CreateCompatibleBitmap(nullptr, 6, 2);
    CPixelsDC dc(&screen);
    CMadePen pen(1, RGB(0, 0, 9));
    dc.SelectObject(&pen);
    dc.MoveTo(0, 1);
    dc.LineTo(6, 1);
    // The line is drawn to x = 6, one past the edge, so the last column x = 5 is drawn.
    EXPECT_EQ(screen.PixelAt(5, 1), 9u);
    EXPECT_EQ(screen.PixelAt(5, 0), 0u);

    CCanvas source(6, 2);
    source.m_dc.FillSolidRect(CRect(0, 0, 6, 2), RGB(0, 0, 7));
    // The source is an ordinary memory DC, so the copy runs from its selected bitmap into the
    // derived DC's Target.
    EXPECT_TRUE(dc.BitBlt(0, 0, 6, 2, &source.m_dc, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.PixelAt(5, 1), 7u);
}

TEST(GdiThinLine, PixelTable)
{
    struct
    {
        CSegment s;
        std::vector<CPoint> pixels;
    } cases[] = {
        {{0, 0, 4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{4, 1, 0, 1}, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}},
        {{2, 0, 2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
        {{2, 3, 2, 0}, {{2, 3}, {2, 2}, {2, 1}}},
        {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 0, 0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        {{0, 0, 4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, // halves round away from the start
        {{4, 2, 0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {{0, 0, 2, 1}, {{0, 0}, {1, 1}}},
        {{2, 1, 0, 0}, {{2, 1}, {1, 0}}},
        {{0, 0, 1, 3}, {{0, 0}, {0, 1}, {1, 2}}}, // steep: y is the major axis
        {{0, 0, 5, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {{1, 1, 1, 1}, {}}, // its only pixel is its last
        {{0, 0, 1, 0}, {{0, 0}}},
    };
    for (const auto& c : cases) {
        // A fresh canvas and pen per case, so each count sees only that case's line.
        CCanvas canvas(6, 4);
        CMadePen pen(1);
        canvas.Line(pen, c.s.x0, c.s.y0, c.s.x1, c.s.y1);
        EXPECT_EQ(canvas.LitCount(), int(c.pixels.size()))
            << c.s.x0 << "," << c.s.y0 << " -> " << c.s.x1 << "," << c.s.y1;
        for (const CPoint& pt : c.pixels)
            EXPECT_TRUE(canvas.Lit(pt.x, pt.y)) << pt.x << "," << pt.y;
    }
}

TEST(GdiThinLine, EveryDirectionTakesOnePixelPerStepAndLeavesOutTheLast)
{
    // Every end in a 17x17 square around (8,8), including (8,8) itself, covers all eight octants,
    // both axes, both diagonals and zero length.
    for (int x1 = 0; x1 <= 16; ++x1)
        for (int y1 = 0; y1 <= 16; ++y1) {
            const CSegment s = {8, 8, x1, y1};
            CCanvas canvas(17, 17);
            CMadePen pen(1);
            canvas.Line(pen, s.x0, s.y0, s.x1, s.y1);
            const int nSteps = std::max(std::abs(x1 - 8), std::abs(y1 - 8));
            EXPECT_EQ(canvas.LitCount(), nSteps);
            EXPECT_FALSE(canvas.Lit(x1, y1));
            // The start pixel is lit exactly when the line has at least one step.
            EXPECT_EQ(canvas.Lit(8, 8), nSteps > 0);
            ExpectMatchesReference(canvas, s, 1);
        }
}

TEST(GdiThinLine, WidthZeroDrawsAsWidthOne)
{
    // The cases include a line reaching off both sides of the canvas and a zero-length one.
    const CSegment cases[] = {{0, 0, 9, 4}, {9, 0, 0, 7}, {3, 7, 4, 0}, {-5, 2, 14, 3}, {2, 2, 2, 2}};
    for (const CSegment& s : cases) {
        CCanvas zero(10, 8), one(10, 8);
        CMadePen pen0(0), pen1(1);
        zero.Line(pen0, s.x0, s.y0, s.x1, s.y1);
        one.Line(pen1, s.x0, s.y0, s.x1, s.y1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(zero.Lit(x, y), one.Lit(x, y));
    }
}

TEST(GdiWideLine, FillsExactlyThePixelsWithinHalfTheWidth)
{
    struct
    {
        CSegment s;
        int w;
    } cases[] = {
        {{5, 5, 30, 12}, 2},    {{5, 5, 30, 12}, 3},    {{5, 30, 30, 5}, 4},    {{20, 3, 21, 36}, 5},
        {{3, 20, 36, 20}, 6},   {{20, 3, 20, 36}, 7},   {{4, 4, 35, 35}, 8},    {{35, 4, 4, 35}, 9},
        {{-10, 8, 50, 30}, 11}, {{12, -7, 25, 47}, 20}, {{-30, -30, 8, 9}, 16}, {{17, 19, 18, 19}, 10},
    };
    for (const auto& c : cases) {
        CCanvas canvas(40, 40);
        CMadePen pen(c.w);
        canvas.Line(pen, c.s.x0, c.s.y0, c.s.x1, c.s.y1);
        // Requiring a nonzero count guards against a case that passes only because nothing was
        // expected.
        EXPECT_GT(ExpectMatchesReference(canvas, c.s, c.w), 0);
    }
}

// The half-spans a wide line reads, from the table for common pens and
// worked out for wider ones, against their definition: the largest s with
// 4 * (s*s + v*v) <= w*w.
TEST(GdiWideLine, DiscHalfSpansMatchTheirDefinition)
{
    // The range runs 70 past the widest cached width, so it checks the table and the computed
    // half-spans, and the switch between them.
    for (int64_t w = 0; w <= kDiscWidestCached + 70; ++w) {
        // v stops at w/2 because for any larger v even s = 0 fails, since 4*v*v exceeds w*w.
        for (int64_t v = 0; v <= w / 2; ++v) {
            const int64_t s = DiscHalfSpan(w, v);
            ASSERT_EQ(s, DiscHalfSpanComputed(w, v)) << "w " << w << " v " << v;
            ASSERT_GE(s, 0) << "w " << w << " v " << v;
            ASSERT_LE(4 * (s * s + v * v), w * w) << "w " << w << " v " << v;
            // Together with the check above, this makes s the largest value that fits: s satisfies
            // the bound and s + 1 does not.
            ASSERT_GT(4 * ((s + 1) * (s + 1) + v * v), w * w) << "w " << w << " v " << v;
        }
    }
}

TEST(GdiWideLine, ZeroLengthDrawsADisc)
{
    // Lattice points with x*x + y*y <= w*w/4.
    struct
    {
        int w;
        int nPixels;
    } cases[] = {{2, 5}, {3, 9}, {4, 13}, {5, 21}, {6, 29}, {20, 317}};
    for (const auto& c : cases) {
        // A 31x31 canvas centred on (15,15) holds the widest disc, which reaches 10 pixels,
        // unclipped.
        CCanvas canvas(31, 31);
        CMadePen pen(c.w);
        canvas.Line(pen, 15, 15, 15, 15);
        EXPECT_EQ(canvas.LitCount(), c.nPixels) << "width " << c.w;
        ExpectMatchesReference(canvas, {15, 15, 15, 15}, c.w);
    }
}

TEST(GdiWideLine, ConsecutiveSegmentsJoinWithoutAGap)
{
    // Each segment covers the disc at the shared point, so an arc drawn as
    // segments keeps its full width where they meet.
    const CPoint arc[] = {{5, 30}, {12, 14}, {24, 7}, {34, 9}};
    const int w = 6;
    CCanvas canvas(40, 40), disc(40, 40);
    CMadePen pen(w);
    canvas.m_dc.SelectObject(&pen);
    canvas.m_dc.MoveTo(arc[0]);
    for (int i = 1; i < 4; ++i)
        canvas.m_dc.LineTo(arc[i]);
    // Only the interior joints are checked; the polyline's two outer ends are not shared by two
    // segments.
    for (int i = 1; i < 3; ++i)
        disc.Line(pen, arc[i].x, arc[i].y, arc[i].x, arc[i].y);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (disc.Lit(x, y)) {
                EXPECT_TRUE(canvas.Lit(x, y)) << x << "," << y;
            }
}

TEST(GdiFill, FillsTheRectangleClippedToTheBitmap)
{
    struct
    {
        CRect rc;
        int left, top, right, bottom;
    } cases[] = {
        {{1, 1, 4, 3}, 1, 1, 4, 3},   {{-3, -2, 2, 9}, 0, 0, 2, 5},
        {{4, 3, 30, 30}, 4, 3, 6, 5}, {{-2000000000, -2000000000, 2000000000, 2000000000}, 0, 0, 6, 5},
        {{3, 1, 1, 4}, 0, 0, 0, 0},   {{2, 2, 2, 4}, 0, 0, 0, 0},
        {{7, 0, 9, 5}, 0, 0, 0, 0},   {{0, -4, 6, 0}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CCanvas canvas(6, 5);
        canvas.m_dc.FillSolidRect(c.rc, RGB(1, 2, 3));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool bInside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                EXPECT_EQ(canvas.m_bitmap.PixelAt(x, y), bInside ? 0x010203u : 0u) << x << "," << y;
            }
    }
}

// Spans are written by overlapping stores chosen by their length: every
// length from one pixel to several steps of the longest store, at every
// start, lights exactly its pixels and not one beside them.
TEST(GdiFill, EverySpanLengthLightsExactlyItsPixels)
{
    const int W = 80;
    std::vector<uint32_t> row(W);
    // The target gives only pixels, width and height.
    const CRasterTarget target = {row.data(), W, 1};
    for (int nLength = 1; nLength <= 70; ++nLength)
        for (int left = 0; left + nLength <= W; left += 3) {
            std::fill(row.begin(), row.end(), 0u);
            RasterFillRect(target, left, 0, left + nLength, 1, kInk);
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(row[x], x >= left && x < left + nLength ? kInk : 0u)
                    << nLength << " at " << left << ": " << x;
        }
}

// A source whose every pixel is distinct, so a copy shows where each came from.
void PaintDistinct(CBitmap& bitmap)
{
    // Values start at 0x100000, so each pixel is nonzero and unique; a copied pixel therefore
    // differs from an untouched black one and names its source.
    for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i)
        bitmap.Pixels()[i] = 0x100000u + static_cast<uint32_t>(i);
}

TEST(GdiBitBlt, CopiesTheBlockClippedToBothBitmaps)
{
    struct
    {
        int x, y, w, h, xSrc, ySrc;
    } cases[] = {
        {0, 0, 7, 5, 0, 0},
        {1, 2, 3, 2, 2, 1},
        {-2, -1, 5, 4, 0, 0},
        {0, 0, 5, 4, -2, -3},
        {4, 3, 10, 10, 0, 0},
        {0, 0, 10, 10, 5, 3},
        {-3, 2, 9, 9, 4, -1},
        {0, 0, 0, 3, 0, 0},
        {8, 0, 2, 2, 0, 0},
        {0, 0, 3, 3, 9, 9},
        {-2000000000, -5, 2000000005, 9, 0, 0},
    };
    for (const auto& c : cases) {
        CCanvas src(9, 6), dst(7, 5);
        PaintDistinct(src.m_bitmap);
        EXPECT_TRUE(dst.m_dc.BitBlt(c.x, c.y, c.w, c.h, &src.m_dc, c.xSrc, c.ySrc, SRCCOPY));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                // Expected positions are computed in int64_t so that the far case cannot overflow:
                // there x = -2e9 with width 2000000005, which reaches destination columns 0..4.
                const int64_t sx = int64_t(x) - c.x + c.xSrc, sy = int64_t(y) - c.y + c.ySrc;
                const bool bCopied = x - int64_t(c.x) >= 0 && x - int64_t(c.x) < c.w && y - int64_t(c.y) >= 0 &&
                                     y - int64_t(c.y) < c.h && sx >= 0 && sx < 9 && sy >= 0 && sy < 6;
                EXPECT_EQ(dst.m_bitmap.PixelAt(x, y), bCopied ? src.m_bitmap.PixelAt(int(sx), int(sy)) : 0u)
                    << x << "," << y;
            }
    }
}

TEST(GdiBitBlt, OverlappingCopyWithinOneBitmapReadsTheOldPixels)
{
    struct
    {
        int x, y, xSrc, ySrc;
    } cases[] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 2}};
    for (const auto& c : cases) {
        CCanvas canvas(6, 5);
        PaintDistinct(canvas.m_bitmap);
        const std::vector<uint32_t> before(canvas.m_bitmap.Pixels(), canvas.m_bitmap.Pixels() + 30);
        // Source and destination are the same DC. The five offsets shift the block in each
        // direction, so the result is right only if every read sees the pixels from before the
        // copy.
        EXPECT_TRUE(canvas.m_dc.BitBlt(c.x, c.y, 4, 3, &canvas.m_dc, c.xSrc, c.ySrc, SRCCOPY));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool bCopied = x >= c.x && x < c.x + 4 && y >= c.y && y < c.y + 3;
                const int nFrom = bCopied ? (y - c.y + c.ySrc) * 6 + (x - c.x + c.xSrc) : y * 6 + x;
                EXPECT_EQ(canvas.m_bitmap.PixelAt(x, y), before[nFrom]) << x << "," << y;
            }
    }
}

TEST(GdiBitBlt, RefusesWhatItCannotDo)
{
    CCanvas src(3, 3), dst(3, 3);
    PaintDistinct(src.m_bitmap);
    // An unsupported raster operation, a null source and a negative width are each refused, and
    // none of them writes a pixel.
    EXPECT_FALSE(dst.m_dc.BitBlt(0, 0, 3, 3, &src.m_dc, 0, 0, 0x00EE0086));
    EXPECT_FALSE(dst.m_dc.BitBlt(0, 0, 3, 3, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(dst.m_dc.BitBlt(0, 0, -3, 3, &src.m_dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.LitCount(), 0);
}

TEST(GdiClipping, LinesFarOffOrAcrossMatchTheirDefinition)
{
    // G stays below INT32_MAX, so these ends fit the int taken by MoveTo and LineTo.
    const int64_t G = 2000000000;
    struct
    {
        CSegment s;
        int w;
        bool bVisible;
    } cases[] = {
        {{-G, -G, -G + 5, G}, 1, false},
        {{-G, -G, G, -G + 7}, 9, false},
        {{100, -50, 300, 500}, 12, false},
        {{70, 10, 70, 30}, 12, false}, // its edge ends a column short of the bitmap
        {{70, 10, 70, 30}, 14, true},
        {{-1000000, 24 - 375000, 1000063, 24 + 375019}, 1, true},
        {{1000063, 24 + 375019, -1000000, 24 - 375000}, 1, true},
        {{32 - 300000, -1000000, 32 + 300007, 1000047}, 0, true},
        {{32 + 300007, 1000047, 32 - 300000, -1000000}, 1, true},
        {{-G, -G + 10, G, G + 30}, 1, true},
        {{G, G + 30, -G, -G + 10}, 1, true},
        {{-G, 7, G, 40}, 1, true},
        {{31, -G, 33, G}, 1, true},
        {{-1000000, 24 - 375000, 1000063, 24 + 375019}, 7, true},
        {{32 + 300007, 1000047, 32 - 300000, -1000000}, 10, true},
        {{-G, 7, G, 40}, 9, true},
        {{-G, -G + 10, G, G + 30}, 15, true},
        {{20, 20, G, 1234567891}, 12, true},
        {{-G, 0, G, 1}, 1 << 30, true},
        {{-5, -G, 60, G}, 40, true},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1, true},
        {{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}, 1, false},
        {{INT32_MIN, 10, INT32_MAX, 30}, 3, true},
        {{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, INT32_MAX, true},
    };
    for (const auto& c : cases) {
        CCanvas canvas(64, 48);
        CMadePen pen(c.w);
        canvas.Line(pen, c.s.x0, c.s.y0, c.s.x1, c.s.y1);
        // bVisible is checked against the reference's own count, so each case is known to be on or
        // off the bitmap as it claims.
        const int nLit = ExpectMatchesReference(canvas, c.s, c.w);
        EXPECT_EQ(nLit > 0, c.bVisible) << c.s.x0 << "," << c.s.y0 << " -> " << c.s.x1 << "," << c.s.y1;
    }
}

TEST(GdiClipping, LinesAcrossTheEdgesMatchTheSameLinesDrawnWhole)
{
    struct
    {
        CSegment s;
        int w;
    } cases[] = {
        {{-40, -13, 90, 61}, 1}, {{90, 61, -40, -13}, 1}, {{-7, 50, 30, -9}, 0},  {{63, -20, 64, 70}, 1},
        {{-40, -13, 90, 61}, 5}, {{-7, 50, 30, -9}, 8},   {{-3, 24, 70, 24}, 13}, {{70, 60, 70, 60}, 30},
    };
    // Offset 100 puts every one of these segments, with its half-width, inside the large canvas.
    for (const auto& c : cases)
        ExpectClippedEqualsUnclipped(c.s, c.w, 64, 48, 100);
}

TEST(GdiClipping, RandomSegmentsNearTheBitmapMatchTheSameDrawnWhole)
{
    // A fixed seed makes every run draw the same segments, so a failure can be replayed.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> x(-100, 164), y(-100, 148), width(0, 14);
    for (int n = 0; n < 300; ++n) {
        const CSegment s = {x(random), y(random), x(random), y(random)};
        ExpectClippedEqualsUnclipped(s, width(random), 64, 48, 110);
    }
}

TEST(GdiClipping, RandomLongSegmentsThroughTheBitmapMatchTheirDefinition)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> far(-1000000000, 1000000000);
    std::uniform_int_distribution<int> nearX(-10, 74), nearY(-10, 58), width(0, 25);
    int nVisible = 0;
    for (int n = 0; n < 150; ++n) {
        // A far end and its mirror about a point near the bitmap.
        const int64_t px = nearX(random), py = nearY(random), ax = far(random), ay = far(random);
        const CSegment s = {ax, ay, 2 * px - ax, 2 * py - ay};
        const int w = width(random);
        CCanvas canvas(64, 48);
        CMadePen pen(w);
        canvas.Line(pen, s.x0, s.y0, s.x1, s.y1);
        nVisible += ExpectMatchesReference(canvas, s, w) > 0;
    }
    // Most of the 150 lines must actually light pixels, otherwise the run would mostly test empty
    // canvases.
    EXPECT_GT(nVisible, 100);
}

TEST(GdiRaster, WritesNothingOutsideItsBlock)
{
    // The block sits between two guard bands of a larger buffer.
    const int W = 32, H = 24, nGuard = 4 * W * H;
    // The guard bands, each four times the block, sit directly before and after it in one
    // allocation, so a write that escapes the block in either direction lands in a guard.
    std::vector<uint32_t> buffer(W * H + 2 * nGuard, 0);
    const CRasterTarget target = {buffer.data() + nGuard, W, H};
    std::mt19937 random(99);
    std::uniform_int_distribution<int> coordinate(-200, 200), width(0, 40);
    for (int n = 0; n < 500; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random),
                  w = width(random);
        if (w <= 1)
            RasterThinLine(target, x0, y0, x1, y1, kInk);
        else
            RasterWideLine(target, x0, y0, x1, y1, w, kInk);
        // Random corners include inverted rectangles and ones far outside the block.
        RasterFillRect(target, x0, y0, x1, y1, kInk);
    }
    for (int i = 0; i < nGuard; ++i) {
        ASSERT_EQ(buffer[i], 0u);
        ASSERT_EQ(buffer[nGuard + W * H + i], 0u);
    }
}

TEST(GdiDc, DrawingAllocatesNothing)
{
    CCanvas canvas(64, 48), other(64, 48);
    CMadePen thin(0), wide(20);
    // The probe is made after the canvases and pens, so their own setup is not counted; only the
    // drawing calls below are.
    CAllocProbe probe;
    for (int i = 0; i < 50; ++i) {
        canvas.m_dc.SelectObject(i % 2 ? &thin : &wide);
        // Far ends, both pens, fills and a copy from a moving source offset run every drawing path
        // under the probe.
        canvas.m_dc.MoveTo(-2000000000 + i, 3 * i);
        canvas.m_dc.LineTo(2000000000 - i, 40 - i);
        canvas.m_dc.LineTo(i, i);
        canvas.m_dc.FillSolidRect(CRect(i, i, 2 * i, 3 * i), RGB(i, 0, 0));
        other.m_dc.BitBlt(0, 0, 64, 48, &canvas.m_dc, i, -i, SRCCOPY);
    }
    EXPECT_EQ(probe.Allocations(), 0);
}

} // namespace

namespace {

// A wide line drawn straight into a block through a band of its rows, with
// the drawn tiles kept: every pixel of the band against the exact
// definition, nothing outside the band, and each row's tiles exactly those
// of its lit pixels. Returns how many pixels the definition lights.
int ExpectBandMatchesReference(const CSegment& s, int w, int W, int H, int nTop, int nBottom)
{
    std::vector<uint32_t> pixels(size_t(W) * H, 0);
    std::vector<uint64_t> tiles(H, 0);
    // The band nTop..nBottom limits which rows may be written. The tiles array gets one 64-bit
    // word per row, with bit x >> m_nTileShift set for each tile where that row was drawn.
    CRasterTarget target = {pixels.data(), W, H, nTop, nBottom, tiles.data(), TileShiftFor(W)};
    RasterWideLine(target, int(s.x0), int(s.y0), int(s.x1), int(s.y1), w, kInk);
    int nLit = 0;
    for (int y = 0; y < H; ++y) {
        const bool bInBand = y >= nTop && y < nBottom;
        uint64_t nExpectedTiles = 0;
        for (int x = 0; x < W; ++x) {
            // Rows outside the band must stay untouched, even where the line crosses them.
            const bool bExpected = bInBand && ReferenceWideLit(s, w, x, y);
            nLit += bExpected;
            if (bExpected)
                nExpectedTiles |= uint64_t(1) << (x >> target.m_nTileShift);
            EXPECT_EQ(pixels[size_t(y) * W + x] != 0, bExpected)
                << "pixel " << x << "," << y << " of " << s.x0 << "," << s.y0 << " -> " << s.x1 << "," << s.y1
                << " width " << w << " band " << nTop << ".." << nBottom;
        }
        EXPECT_EQ(tiles[y], nExpectedTiles) << "row " << y << " of " << s.x0 << "," << s.y0 << " -> " << s.x1 << ","
                                            << s.y1 << " width " << w << " band " << nTop << ".." << nBottom;
    }
    return nLit;
}

TEST(GdiWideLine, RandomLinesThroughBandsMatchTheirDefinition)
{
    // Long steep lines (rows that only the band between the ends reaches),
    // short ones (rows the end discs share), lines running off the block's
    // sides and through the band's edges; widths up to past the block.
    std::mt19937 random(20261217);
    const int W = 72, H = 56;
    std::uniform_int_distribution<int> x(-120, W + 120), y(-200, H + 200), width(0, 90), rowEdge(-10, H + 10);
    int nVisible = 0;
    for (int n = 0; n < 5000; ++n) {
        const CSegment s = {x(random), y(random), x(random), y(random)};
        // Every third line keeps its width under 12, so thin and narrow lines get a large share of
        // cases.
        const int w = n % 3 == 0 ? width(random) % 12 : width(random);
        const int a = rowEdge(random), b = rowEdge(random);
        // Every fifth line uses a band covering all rows; the others take random edges that may
        // lie outside the block or be equal, giving an empty band.
        const int nTop = n % 5 == 0 ? 0 : std::min(a, b);
        const int nBottom = n % 5 == 0 ? INT32_MAX : std::max(a, b);
        nVisible += ExpectBandMatchesReference(s, w, W, H, nTop, nBottom) > 0;
    }
    // The lower bound shows that a good share of the 5000 lines lit pixels inside their bands.
    EXPECT_GT(nVisible, 1400);
}

TEST(GdiWideLine, RandomFarLinesThroughBandsMatchTheirDefinition)
{
    // Ends far enough off the block that the exact test needs 128 bits, or
    // just on either side of where it starts to; each line passes near the
    // block through a point between its ends.
    std::mt19937 random(1712);
    const int W = 64, H = 48;
    const int64_t aReach[] = {int64_t(1) << 20, (int64_t(1) << 29) - 40, (int64_t(1) << 29) + 40, 1000000000};
    std::uniform_int_distribution<int> nearX(-20, W + 20), nearY(-20, H + 20), width(0, 60), rowEdge(-5, H + 5);
    int nVisible = 0;
    for (int n = 0; n < 400; ++n) {
        // Cycling through the reaches gives each one 100 lines.
        const int64_t nReach = aReach[n % 4];
        std::uniform_int_distribution<int64_t> far(-nReach, nReach);
        const int64_t px = nearX(random), py = nearY(random), ax = far(random), ay = far(random);
        // Mirrored about (px, py), or cut short so that one end lies near.
        const bool bMirror = n % 2 == 0;
        const CSegment s = {ax, ay, bMirror ? 2 * px - ax : px, bMirror ? 2 * py - ay : py};
        const int a = rowEdge(random), b = rowEdge(random);
        // The pen width is drawn once for each line and passed both to the raster function and to
        // the reference.
        nVisible += ExpectBandMatchesReference(s, width(random), W, H, std::min(a, b), std::max(a, b)) > 0;
    }
    EXPECT_GT(nVisible, 150);
}

} // namespace
