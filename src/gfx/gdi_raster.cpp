#include "gfx/gdi_raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Beyond these, the products of a wide line's exact test no longer fit in
// 64 bits and the 128-bit variant takes over.
constexpr int64_t kWideFastLimit = int64_t(1) << 29;

template <typename T>
T Abs(T n)
{
    return n < 0 ? -n : n;
}

// The largest value of a signed integer type, 128-bit ones included (the
// standard limits do not cover those in strict mode).
template <typename T>
constexpr T LargestOf()
{
    constexpr T nHalf = T(1) << (sizeof(T) * 8 - 2);
    return nHalf - 1 + nHalf;
}

template <typename T>
T FloorDiv(T n, T d)
{
    T q = n / d;
    if (n % d != 0 && (n < 0) != (d < 0))
        --q;
    return q;
}

int64_t ISqrt64(int64_t n)
{
    int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (s * s > n)
        --s;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

uint64_t ISqrt128(UInt128 n)
{
    uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    // Above 2^106 the double estimate can be off by more than a few units;
    // one Newton step brings it within one.
    if (s > 0 && (n >> 106) != 0)
        s = static_cast<uint64_t>((s + n / s) / 2);
    while (UInt128(s) * s > n)
        --s;
    while (UInt128(s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

// The steps i (any sign) at which c0 + nSign * i lies in [nBegin, nEnd).
void StepsInside(int64_t c0, int nSign, int64_t nBegin, int64_t nEnd, int64_t& iLo, int64_t& iHi)
{
    if (nSign > 0) {
        iLo = nBegin - c0;
        iHi = nEnd - 1 - c0;
    } else {
        iLo = c0 - nEnd + 1;
        iHi = c0 - nBegin;
    }
}

// The first step i at which the rounded minor offset reaches K, for
// 1 <= K <= nMinor: offset(i) >= K exactly when
// 2 * i * minor + major >= 2 * K * major, that is when
// i * minor >= K * major - floor(major / 2). K * major < 2^64.
uint64_t FirstStepReaching(uint64_t K, uint64_t nMajor, uint64_t nMinor)
{
    const uint64_t need = K * nMajor - nMajor / 2;
    return need / nMinor + (need % nMinor != 0 ? 1 : 0);
}

// floor((n + j * s) / d) for j = 0, 1, 2, ...; d > 0. One division to start,
// none per step.
template <typename T>
struct CFloorSequence
{
    T m_q = 0, m_r = 0, m_qStep = 0, m_rStep = 0, m_d = 1;

    void Start(T n, T s, T d)
    {
        m_d = d;
        m_q = FloorDiv(n, d);
        m_r = n - m_q * d;
        m_qStep = FloorDiv(s, d);
        m_rStep = s - m_qStep * d;
    }
    // The carry is taken without a branch: its pattern follows the slope
    // and defeats prediction.
    void Next()
    {
        m_q += m_qStep;
        m_r += m_rStep;
        const T nCarry = T(m_r >= m_d);
        m_r -= m_d & -nCarry;
        m_q += nCarry;
    }
};

// The bounds ceil((n - kLo) / d) and floor((n + kHi) / d) for
// n = n0 + j * s at j = 0, 1, 2, ...; kLo, kHi >= 0 and d > 0. With
// n = q d + r and k = kq d + kr (0 <= r, kr < d), each bound is q plus kq
// and a carry: one floor sequence serves both.
template <typename T>
struct CBoundPair
{
    CFloorSequence<T> m_n;
    T m_loQ = 0, m_loR = 0, m_hiQ = 0, m_hiR = 0;

    void Start(T n0, T s, T kLo, T kHi, T d)
    {
        m_n.Start(n0, s, d);
        m_loQ = kLo / d;
        m_loR = kLo - m_loQ * d;
        m_hiQ = kHi / d;
        m_hiR = kHi - m_hiQ * d;
    }
    T Low() const { return m_n.m_q - m_loQ + T(m_n.m_r - m_loR > 0); }
    T High() const { return m_n.m_q + m_hiQ + T(m_n.m_r + m_hiR >= m_n.m_d); }
    void Next() { m_n.Next(); }
};

// The half-spans of the pens up to kDiscWidestCached wide, every row of
// each, worked out once for the whole process: a line then only points at
// its pen's rows. Built on first use (the initialisation of a local static
// is safe across threads).
class CDiscTable
{
public:
    CDiscTable()
    {
        int nAt = 0;
        for (int w = 0; w <= kDiscWidestCached; ++w) {
            m_aFirst[w] = nAt;
            for (int v = 0; v <= w / 2; ++v)
                m_aHalf[nAt++] = static_cast<int32_t>(DiscHalfSpanComputed(w, v));
        }
    }
    // The half-spans of width w, indexed by the row from the centre.
    const int32_t* RowsOf(int w) const { return m_aHalf + m_aFirst[w]; }

private:
    // Rows 0..w/2 for every width: sum of (w/2 + 1) over 0..kDiscWidestCached.
    static constexpr int kEntries = (kDiscWidestCached / 2 + 1) * (kDiscWidestCached / 2 + 1) +
                                    (kDiscWidestCached % 2 == 0 ? 0 : kDiscWidestCached / 2 + 1);
    int m_aFirst[kDiscWidestCached + 1];
    int32_t m_aHalf[kEntries];
};

const CDiscTable& TheDiscTable()
{
    static const CDiscTable theTable;
    return theTable;
}

// Half the span of a disc of diameter w in the row |v| <= w/2 from its
// centre. Common pens read the process-wide table; wider ones, as wide as
// the viewer's, have their rows worked out once per line rather than per row.
class CDiscRows
{
public:
    explicit CDiscRows(int64_t nWidth) : m_w2(nWidth * nWidth)
    {
        if (nWidth <= kDiscWidestCached) {
            m_pHalf = TheDiscTable().RowsOf(static_cast<int>(nWidth));
            m_nCached = nWidth / 2;
            return;
        }
        // Half-spans stay below nWidth / 2 < 2^30.
        m_nCached = std::min<int64_t>(nWidth / 2, kCached);
        for (int64_t v = 0; v <= m_nCached; ++v)
            m_aHalf[v] = static_cast<int32_t>(Compute(v));
        m_pHalf = m_aHalf;
    }
    // m_pHalf may point into the object itself.
    CDiscRows(const CDiscRows&) = delete;
    CDiscRows& operator=(const CDiscRows&) = delete;
    int64_t HalfAt(int64_t v) const { return v <= m_nCached ? m_pHalf[v] : Compute(v); }

private:
    static constexpr int64_t kCached = 64;
    int64_t Compute(int64_t v) const { return ISqrt64((m_w2 - 4 * v * v) / 4); }

    int64_t m_w2;
    int64_t m_nCached = 0;
    const int32_t* m_pHalf = nullptr;
    int32_t m_aHalf[kCached + 1];
};

// Spans are the bulk of every wide line, mostly a few to a few dozen
// pixels, of a length that changes from row to row: a loop over them would
// guess its exit wrong about once a row. Short spans are instead covered by
// a fixed handful of four-pixel stores that may overlap (writing a pixel
// twice with the same value changes nothing).
inline void StoreQuad(uint32_t* p, uint32_t nPixel)
{
    const uint32_t aQuad[4] = {nPixel, nPixel, nPixel, nPixel};
    std::memcpy(p, aQuad, sizeof aQuad);
}

inline void FillPixels(uint32_t* p, size_t n, uint32_t nPixel)
{
    if (n < 4) {
        // n is 1, 2 or 3: first, middle and last cover it.
        p[0] = nPixel;
        p[(n - 1) / 2] = nPixel;
        p[n - 1] = nPixel;
        return;
    }
    uint32_t* const pEnd = p + n;
    if (n <= 8) {
        StoreQuad(p, nPixel);
        StoreQuad(pEnd - 4, nPixel);
        return;
    }
    if (n <= 16) {
        StoreQuad(p, nPixel);
        StoreQuad(p + 4, nPixel);
        StoreQuad(pEnd - 8, nPixel);
        StoreQuad(pEnd - 4, nPixel);
        return;
    }
    // Longer ones, of lines near an axis, in steps of sixteen pixels (the
    // last step overlapping the one before), so that the loop runs few times.
    for (; p + 16 < pEnd; p += 16) {
        StoreQuad(p, nPixel);
        StoreQuad(p + 4, nPixel);
        StoreQuad(p + 8, nPixel);
        StoreQuad(p + 12, nPixel);
    }
    StoreQuad(pEnd - 16, nPixel);
    StoreQuad(pEnd - 12, nPixel);
    StoreQuad(pEnd - 8, nPixel);
    StoreQuad(pEnd - 4, nPixel);
}

inline void FillSpan(const CRasterTarget& target, int64_t y, int64_t xFirst, int64_t xLast, uint32_t nPixel)
{
    target.MarkDrawn(y, xFirst, xLast);
    uint32_t* pRow = target.m_pPixels + static_cast<size_t>(y) * static_cast<size_t>(target.m_nWidth);
    FillPixels(pRow + xFirst, static_cast<size_t>(xLast - xFirst + 1), nPixel);
}

// A wide line from A = (ax, ay) to B = A + (dx, dy), w wide. With
// u = x - ax and v = y - ay it is the union of the disc at A, the disc at B
// and the band of points that project onto the segment
// (0 <= u*dx + v*dy <= L) and lie within w/2 of its line (|u*dy - v*dx| <= C
// with C = floor(sqrt(w*w*L/4))). Being convex, each row of it is one
// interval, the hull of the pieces' intervals; the routines below fill its
// rows rowFirst..rowLast (inside the target), each as one exact span.
// Row y's pixels xFirst..xLast, clipped to the target's columns; nothing
// when the clipped span is empty.
template <typename T>
inline void FillRowSpan(const CRasterTarget& target, int64_t y, T xFirst, T xLast, uint32_t nPixel)
{
    xFirst = std::max(xFirst, T(0));
    xLast = std::min(xLast, T(target.m_nWidth - 1));
    if (xFirst <= xLast)
        FillSpan(target, y, static_cast<int64_t>(xFirst), static_cast<int64_t>(xLast), nPixel);
}

template <typename T>
struct CCapsule
{
    int64_t m_ax, m_ay, m_dx, m_dy, m_nWidth;
    T m_C;
};

// Rows where an end disc may reach: every piece is tried.
template <typename T>
void FillCapsuleEndRows(const CRasterTarget& target, const CCapsule<T>& capsule, const CDiscRows& disc,
                        int64_t rowFirst, int64_t rowLast, uint32_t nPixel)
{
    const int64_t ax = capsule.m_ax, ay = capsule.m_ay, dx = capsule.m_dx, dy = capsule.m_dy;
    const T C = capsule.m_C;
    const int64_t R = capsule.m_nWidth / 2; // |v| <= R exactly when 4v^2 <= w^2
    const T L = T(dx) * dx + T(dy) * dy;
    const bool bBand = L != 0;

    // Across the line: u*|dy| within [v*e - C, v*e + C], e = dx * sign(dy).
    const T g = Abs(T(dy));
    const T e = dy < 0 ? -T(dx) : T(dx);
    // Along the line: u*|dx| within [lo0 - v*f, hi0 - v*f], f = dy * sign(dx).
    const T h = Abs(T(dx));
    const T f = dx < 0 ? -T(dy) : T(dy);
    const T lo0 = dx < 0 ? -L : T(0);
    const T hi0 = dx < 0 ? T(0) : L;

    const T v0 = T(rowFirst - ay);
    CBoundPair<T> across, along;
    if (bBand && g != 0)
        across.Start(v0 * e, e, C, C, g);
    if (bBand && h != 0)
        along.Start(lo0 - v0 * f, -f, T(0), hi0 - lo0, h);

    int64_t v = rowFirst - ay;
    if (bBand && g != 0 && h != 0) {
        // Lines along neither axis, nearly all of them: both bound pairs
        // every row, and no tests of which pieces there are.
        for (int64_t y = rowFirst; y <= rowLast; ++y, ++v) {
            T lo = std::max(across.Low(), along.Low());
            T hi = std::min(across.High(), along.High());
            across.Next();
            along.Next();
            if (lo > hi) {
                lo = LargestOf<T>();
                hi = -LargestOf<T>();
            }
            if (Abs(v) <= R) {
                const T s = disc.HalfAt(Abs(v));
                lo = std::min(lo, -s);
                hi = std::max(hi, s);
            }
            const int64_t vb = v - dy;
            if (Abs(vb) <= R) {
                const T s = disc.HalfAt(Abs(vb));
                lo = std::min(lo, T(dx) - s);
                hi = std::max(hi, T(dx) + s);
            }
            if (lo <= hi)
                FillRowSpan(target, y, T(ax) + lo, T(ax) + hi, nPixel);
        }
        return;
    }
    for (int64_t y = rowFirst; y <= rowLast; ++y, ++v) {
        // The hull of the pieces' intervals; it stays empty (lo > hi) while
        // no piece reaches this row. Every piece has l <= r.
        T lo = LargestOf<T>(), hi = -LargestOf<T>();
        auto merge = [&](T l, T r) {
            lo = std::min(lo, l);
            hi = std::max(hi, r);
        };
        if (Abs(v) <= R) {
            const T s = disc.HalfAt(Abs(v));
            merge(-s, s);
        }
        const int64_t vb = v - dy;
        if (Abs(vb) <= R) {
            const T s = disc.HalfAt(Abs(vb));
            merge(T(dx) - s, T(dx) + s);
        }
        if (bBand) {
            bool bOpen = true;
            bool bBounded = false;
            T bl = 0, bh = 0;
            if (g != 0) {
                bl = across.Low();
                bh = across.High();
                bBounded = true;
                across.Next();
            } else {
                bOpen = Abs(T(v) * dx) <= C;
            }
            if (h != 0) {
                const T l = along.Low(), r = along.High();
                bl = bBounded ? std::max(bl, l) : l;
                bh = bBounded ? std::min(bh, r) : r;
                along.Next();
            } else {
                const T t = T(v) * dy;
                bOpen = bOpen && t >= 0 && t <= L;
            }
            if (bOpen && bl <= bh)
                merge(bl, bh);
        }
        if (lo <= hi)
            FillRowSpan(target, y, T(ax) + lo, T(ax) + hi, nPixel);
    }
}

// Rows strictly between the ends that neither disc reaches: |v| > R and
// |v - dy| > R, with v between 0 and dy. There the row's span is the band's
// alone and only its bounds across the line count. The band is the
// rectangle of points within C / sqrt(L) (at most w/2) of the line that
// project onto the segment; its two short sides lie within w/2 of A and of
// B, so within the rows |v| <= R and |v - dy| <= R. A row past those meets
// the rectangle (the segment crosses it) and leaves it through the long
// sides only: the bounds along the line hold wherever those across do, and
// their ceil and floor cannot tighten the span.
template <typename T>
void FillCapsuleMiddleRows(const CRasterTarget& target, const CCapsule<T>& capsule, int64_t rowFirst, int64_t rowLast,
                           uint32_t nPixel)
{
    const int64_t dy = capsule.m_dy;
    const T g = Abs(T(dy));
    const T e = dy < 0 ? -T(capsule.m_dx) : T(capsule.m_dx);
    CBoundPair<T> across;
    across.Start(T(rowFirst - capsule.m_ay) * e, e, capsule.m_C, capsule.m_C, g);
    const T ax = T(capsule.m_ax);
    for (int64_t y = rowFirst; y <= rowLast; ++y) {
        FillRowSpan(target, y, ax + across.Low(), ax + across.High(), nPixel);
        across.Next();
    }
}

// The rows split in three stretches: those the disc at the upper end may
// reach, those only the band reaches, those the disc at the lower end may
// reach. The middle one, the bulk of a long line, needs the fewest tests.
template <typename T>
void FillCapsuleRows(const CRasterTarget& target, const CCapsule<T>& capsule, int64_t rowFirst, int64_t rowLast,
                     uint32_t nPixel)
{
    const CDiscRows disc(capsule.m_nWidth);
    const int64_t R = capsule.m_nWidth / 2;
    const int64_t ay = capsule.m_ay, dy = capsule.m_dy;
    // Rows of the middle stretch, clipped to the rows asked for.
    const int64_t midFirst = std::max(ay + std::min<int64_t>(0, dy) + R + 1, rowFirst);
    const int64_t midLast = std::min(ay + std::max<int64_t>(0, dy) - R - 1, rowLast);
    if (midFirst > midLast) {
        FillCapsuleEndRows(target, capsule, disc, rowFirst, rowLast, nPixel);
        return;
    }
    if (rowFirst < midFirst)
        FillCapsuleEndRows(target, capsule, disc, rowFirst, midFirst - 1, nPixel);
    FillCapsuleMiddleRows(target, capsule, midFirst, midLast, nPixel);
    if (midLast < rowLast)
        FillCapsuleEndRows(target, capsule, disc, midLast + 1, rowLast, nPixel);
}

} // namespace

int64_t DiscHalfSpanComputed(int64_t nWidth, int64_t v)
{
    return ISqrt64((nWidth * nWidth - 4 * v * v) / 4);
}

int64_t DiscHalfSpan(int64_t nWidth, int64_t v)
{
    const CDiscRows disc(nWidth);
    return disc.HalfAt(v);
}

void RasterThinLine(const CRasterTarget& target, int x0, int y0, int x1, int y1, uint32_t nPixel)
{
    if (target.IsEmpty())
        return;
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const uint64_t adx = static_cast<uint64_t>(Abs(dx));
    const uint64_t ady = static_cast<uint64_t>(Abs(dy));
    const bool bXMajor = adx >= ady;
    const uint64_t nMajor = bXMajor ? adx : ady;
    const uint64_t nMinor = bXMajor ? ady : adx;
    if (nMajor == 0)
        return;

    const int64_t major0 = bXMajor ? x0 : y0;
    const int64_t minor0 = bXMajor ? y0 : x0;
    const int nMajorSign = (bXMajor ? dx : dy) < 0 ? -1 : 1;
    const int nMinorSign = (bXMajor ? dy : dx) < 0 ? -1 : 1;
    // Columns run over the whole width, rows over the target's band.
    const int64_t nMajorBegin = bXMajor ? 0 : target.RowBegin();
    const int64_t nMajorEnd = bXMajor ? target.m_nWidth : target.RowEnd();
    const int64_t nMinorBegin = bXMajor ? target.RowBegin() : 0;
    const int64_t nMinorEnd = bXMajor ? target.RowEnd() : target.m_nWidth;

    // Steps with the major coordinate inside, then with the minor one inside:
    // the offset never decreases along the line, so both are intervals.
    int64_t iLo, iHi, kLo, kHi;
    StepsInside(major0, nMajorSign, nMajorBegin, nMajorEnd, iLo, iHi);
    iLo = std::max<int64_t>(iLo, 0);
    iHi = std::min<int64_t>(iHi, static_cast<int64_t>(nMajor) - 1);
    StepsInside(minor0, nMinorSign, nMinorBegin, nMinorEnd, kLo, kHi);
    if (iLo > iHi || kHi < 0 || kLo > static_cast<int64_t>(nMinor))
        return;
    if (kLo > 0)
        iLo = std::max<int64_t>(iLo, FirstStepReaching(kLo, nMajor, nMinor));
    if (kHi < static_cast<int64_t>(nMinor))
        iHi = std::min<int64_t>(iHi, FirstStepReaching(kHi + 1, nMajor, nMinor) - 1);
    if (iLo > iHi)
        return;

    // The exact state at step iLo: offset k and the error term
    // (2*i*minor + major) mod (2*major), from i*minor < 2^64.
    const uint64_t nProduct = static_cast<uint64_t>(iLo) * nMinor;
    uint64_t k = nProduct / nMajor;
    const int64_t twoMajor = static_cast<int64_t>(2 * nMajor);
    const int64_t twoMinor = static_cast<int64_t>(2 * nMinor);
    int64_t nError = static_cast<int64_t>(2 * (nProduct % nMajor) + nMajor);
    if (nError >= twoMajor) {
        nError -= twoMajor;
        ++k;
    }

    const int64_t nMajorAt = major0 + nMajorSign * iLo;
    const int64_t nMinorAt = minor0 + nMinorSign * static_cast<int64_t>(k);
    const int64_t x = bXMajor ? nMajorAt : nMinorAt;
    const int64_t y = bXMajor ? nMinorAt : nMajorAt;
    const ptrdiff_t nStride = target.m_nWidth;
    const ptrdiff_t nMajorStep = bXMajor ? nMajorSign : nMajorSign * nStride;
    const ptrdiff_t nMinorStep = bXMajor ? nMinorSign * nStride : nMinorSign;

    uint32_t* const pPixels = target.m_pPixels;
    ptrdiff_t nAt = static_cast<ptrdiff_t>(y) * nStride + static_cast<ptrdiff_t>(x);
    uint64_t* const pTiles = target.m_pDrawnTiles;
    const int nShift = target.m_nTileShift;
    if (pTiles == nullptr) {
        for (int64_t n = iHi - iLo + 1; n > 0; --n) {
            pPixels[nAt] = nPixel;
            nAt += nMajorStep;
            nError += twoMinor;
            if (nError >= twoMajor) {
                nError -= twoMajor;
                nAt += nMinorStep;
            }
        }
    } else if (bXMajor) {
        // Each row gets a run of pixels: their tiles gather in a register
        // and go to the row's word when the line leaves the row, so a long
        // diagonal marks the tiles it passes through, not its bounding box.
        int64_t xAt = x;
        int64_t yAt = y;
        uint64_t nRowTiles = 0;
        for (int64_t n = iHi - iLo + 1; n > 0; --n) {
            pPixels[nAt] = nPixel;
            nRowTiles |= uint64_t(1) << (xAt >> nShift);
            nAt += nMajorStep;
            xAt += nMajorSign;
            nError += twoMinor;
            if (nError >= twoMajor) {
                nError -= twoMajor;
                nAt += nMinorStep;
                pTiles[yAt] |= nRowTiles;
                nRowTiles = 0;
                yAt += nMinorSign;
            }
        }
        // The last row's tiles, unless the last step left it already (then
        // yAt may lie outside the target or the band).
        if (nRowTiles != 0)
            pTiles[yAt] |= nRowTiles;
    } else {
        // One pixel per row.
        int64_t xAt = x;
        int64_t yAt = y;
        for (int64_t n = iHi - iLo + 1; n > 0; --n) {
            pPixels[nAt] = nPixel;
            pTiles[yAt] |= uint64_t(1) << (xAt >> nShift);
            nAt += nMajorStep;
            yAt += nMajorSign;
            nError += twoMinor;
            if (nError >= twoMajor) {
                nError -= twoMajor;
                nAt += nMinorStep;
                xAt += nMinorSign;
            }
        }
    }
}

void RasterWideLine(const CRasterTarget& target, int x0, int y0, int x1, int y1, int nWidth, uint32_t nPixel)
{
    if (target.IsEmpty() || nWidth < 0)
        return;
    const int64_t w = nWidth;
    const int64_t R = w / 2;
    const int64_t rowFirst = std::max<int64_t>(int64_t(std::min(y0, y1)) - R, target.RowBegin());
    const int64_t rowLast = std::min<int64_t>(int64_t(std::max(y0, y1)) + R, target.RowEnd() - 1);
    const int64_t colFirst = std::max<int64_t>(std::min(x0, x1) - R, 0);
    const int64_t colLast = std::min<int64_t>(int64_t(std::max(x0, x1)) + R, target.m_nWidth - 1);
    if (rowFirst > rowLast || colFirst > colLast)
        return;

    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    if (Abs(dx) <= kWideFastLimit && Abs(dy) <= kWideFastLimit && w <= kWideFastLimit) {
        // L < 2^59 and w*w < 2^58. The usual line has w*w*L far below 2^62,
        // and its C is found in 64 bits.
        const uint64_t L = static_cast<uint64_t>(dx * dx + dy * dy);
        const uint64_t w2 = static_cast<uint64_t>(w * w);
        uint64_t P = 0;
        int64_t C = 0;
        if (!__builtin_mul_overflow(w2, L, &P) && P < (uint64_t(1) << 62))
            C = ISqrt64(static_cast<int64_t>(P / 4));
        else
            C = static_cast<int64_t>(ISqrt128(UInt128(w2) * L / 4));
        FillCapsuleRows(target, CCapsule<int64_t>{x0, y0, dx, dy, w, C}, rowFirst, rowLast, nPixel);
        return;
    }
    const UInt128 L = UInt128(Int128(dx) * dx + Int128(dy) * dy);
    const UInt128 Q = UInt128(w * w) * L / 4; // w*w*L < 2^127
    const uint64_t C = ISqrt128(Q);
    FillCapsuleRows(target, CCapsule<Int128>{x0, y0, dx, dy, w, static_cast<Int128>(C)}, rowFirst, rowLast, nPixel);
}

void RasterFillRect(const CRasterTarget& target, int left, int top, int right, int bottom, uint32_t nPixel)
{
    if (target.IsEmpty())
        return;
    const int64_t xFirst = std::max(left, 0);
    const int64_t xLast = std::min<int64_t>(right, target.m_nWidth) - 1;
    const int64_t yFirst = std::max(top, target.RowBegin());
    const int64_t yLast = std::min<int64_t>(bottom, target.RowEnd()) - 1;
    if (xFirst > xLast)
        return;
    // The clear is black: memset's wide stores.
    for (int64_t y = yFirst; y <= yLast; ++y) {
        if (nPixel == 0) {
            uint32_t* pRow = target.m_pPixels + static_cast<size_t>(y) * static_cast<size_t>(target.m_nWidth);
            std::memset(pRow + xFirst, 0, static_cast<size_t>(xLast - xFirst + 1) * sizeof *pRow);
            target.MarkDrawn(y, xFirst, xLast);
        } else {
            FillSpan(target, y, xFirst, xLast, nPixel);
        }
    }
}
