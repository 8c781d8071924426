#include "icon_picture.h"

#include <algorithm>
#include <cmath>

namespace {

// How much of the icon pixel (x, y) lies inside a square of nSize with
// corners rounded by dRadius, from 4 x 4 samples: 0 to 16.
int TileCoverage(int x, int y, int nSize, double dRadius)
{
    int nInside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4;
            const double py = y + (sy + 0.5) / 4;
            const double dx = std::max({dRadius - px, px - (nSize - dRadius), 0.0});
            const double dy = std::max({dRadius - py, py - (nSize - dRadius), 0.0});
            nInside += dx * dx + dy * dy <= dRadius * dRadius;
        }
    }
    return nInside;
}

// The lines of the simple drawing on a tile of side 1, and how they look:
// the outer square near, wide and white, the inner far, thinner and tinted
// blue as the viewer tints far edges.
struct CIconLine
{
    double x0, y0, x1, y1;
    bool bNear;
};

constexpr double kOut0 = 0.22, kOut1 = 0.78; // the near square
constexpr double kIn0 = 0.38, kIn1 = 0.62;   // the far square
const CIconLine kIconLines[] = {
    {kIn0, kIn0, kIn1, kIn0, false},    {kIn1, kIn0, kIn1, kIn1, false},    {kIn1, kIn1, kIn0, kIn1, false},
    {kIn0, kIn1, kIn0, kIn0, false},    {kOut0, kOut0, kIn0, kIn0, false},  {kOut1, kOut0, kIn1, kIn0, false},
    {kOut1, kOut1, kIn1, kIn1, false},  {kOut0, kOut1, kIn0, kIn1, false},  {kOut0, kOut0, kOut1, kOut0, true},
    {kOut1, kOut0, kOut1, kOut1, true}, {kOut1, kOut1, kOut0, kOut1, true}, {kOut0, kOut1, kOut0, kOut0, true},
};
constexpr int kNearColour = 0xFFFFFF;
constexpr int kFarColour = 0x9DB0FF;

double DistanceToSegment(double px, double py, const CIconLine& line)
{
    const double dx = line.x1 - line.x0;
    const double dy = line.y1 - line.y0;
    double t = ((px - line.x0) * dx + (py - line.y0) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (line.x0 + t * dx), py - (line.y0 + t * dy));
}

// The rounded tile with its rim, as the large icons have it: 0xAARRGGBB.
uint32_t TilePixel(int x, int y, int nSize, double dRadius, int nCoverage)
{
    const int nRim = 1;
    const bool bRim = nCoverage < 16 || x < nRim || y < nRim || x >= nSize - nRim || y >= nSize - nRim ||
                      TileCoverage(x - nRim, y, nSize, dRadius) < 16 ||
                      TileCoverage(x + nRim, y, nSize, dRadius) < 16 ||
                      TileCoverage(x, y - nRim, nSize, dRadius) < 16 || TileCoverage(x, y + nRim, nSize, dRadius) < 16;
    const uint32_t nColour = bRim ? 0x808088u : 0x18181Cu;
    const uint32_t nAlpha = static_cast<uint32_t>((nCoverage * 255 + 8) / 16);
    return nAlpha << 24 | nColour;
}

uint32_t Blend(uint32_t nBelow, int nColour, double dCover)
{
    uint32_t nOut = nBelow & 0xFF000000u;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const double dBelow = (nBelow >> nShift) & 0xFF;
        const double dOver = (nColour >> nShift) & 0xFF;
        nOut |= static_cast<uint32_t>(std::lround(dBelow + (dOver - dBelow) * dCover)) << nShift;
    }
    return nOut;
}

} // namespace

std::vector<uint32_t> MakeSmallIconPicture(int nSize)
{
    const double dRadius = nSize / 6.0;
    // A near line is 1.5 pixels wide at 16 and grows with the size; a far
    // one is a pixel: thinner would fade to grey.
    const double dNearWidth = std::max(1.5, nSize / 11.0) / nSize;
    const double dFarWidth = std::max(1.0, nSize / 18.0) / nSize;
    std::vector<uint32_t> icon(static_cast<size_t>(nSize) * nSize, 0);
    for (int y = 0; y < nSize; ++y) {
        for (int x = 0; x < nSize; ++x) {
            const int nCoverage = TileCoverage(x, y, nSize, dRadius);
            if (nCoverage == 0)
                continue;
            uint32_t nPixel = TilePixel(x, y, nSize, dRadius, nCoverage);
            // Far lines first, so the near square lies over them; each by
            // the share of 4 x 4 samples within half its width.
            for (const bool bNear : {false, true}) {
                int nInside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const double px = (x + (sx + 0.5) / 4) / nSize;
                        const double py = (y + (sy + 0.5) / 4) / nSize;
                        for (const CIconLine& line : kIconLines)
                            if (line.bNear == bNear &&
                                DistanceToSegment(px, py, line) <= (bNear ? dNearWidth : dFarWidth) / 2) {
                                ++nInside;
                                break;
                            }
                    }
                if (nInside > 0)
                    nPixel = Blend(nPixel, bNear ? kNearColour : kFarColour, nInside / 16.0);
            }
            icon[static_cast<size_t>(y) * nSize + x] = nPixel;
        }
    }
    return icon;
}

std::vector<uint32_t> MakeIconPicture(const uint32_t* pPixels, int nWidth, int nHeight, int nSize)
{
    const int nSide = std::min(nWidth, nHeight);
    const int x0 = (nWidth - nSide) / 2;
    const int y0 = (nHeight - nSide) / 2;
    const double dRadius = nSize / 6.0;
    // The rim is a pixel wide at small sizes and grows slowly with larger.
    const int nRim = std::max(1, nSize / 48);
    std::vector<uint32_t> icon(static_cast<size_t>(nSize) * nSize, 0);
    for (int y = 0; y < nSize; ++y) {
        for (int x = 0; x < nSize; ++x) {
            const int nCoverage = TileCoverage(x, y, nSize, dRadius);
            if (nCoverage == 0)
                continue;
            // Every screen pixel whose centre falls in this icon pixel, by
            // area; the brightest of them lifts the mean, so that thin far
            // lines stay visible when many pixels become one.
            const int sx0 = x0 + x * nSide / nSize;
            const int sx1 = std::max(sx0 + 1, x0 + (x + 1) * nSide / nSize);
            const int sy0 = y0 + y * nSide / nSize;
            const int sy1 = std::max(sy0 + 1, y0 + (y + 1) * nSide / nSize);
            double aSum[3] = {0, 0, 0};
            int aMax[3] = {0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint32_t nPixel = pPixels[static_cast<size_t>(sy) * nWidth + sx];
                    for (int c = 0; c < 3; ++c) {
                        const int nValue = static_cast<int>(nPixel >> (16 - 8 * c) & 0xFF);
                        aSum[c] += nValue;
                        aMax[c] = std::max(aMax[c], nValue);
                    }
                }
            }
            const double dCount = static_cast<double>(sx1 - sx0) * (sy1 - sy0);
            const bool bRim = TileCoverage(x, y, nSize, dRadius) < 16 || x < nRim || y < nRim || x >= nSize - nRim ||
                              y >= nSize - nRim || TileCoverage(x - nRim, y, nSize, dRadius) < 16 ||
                              TileCoverage(x + nRim, y, nSize, dRadius) < 16 ||
                              TileCoverage(x, y - nRim, nSize, dRadius) < 16 ||
                              TileCoverage(x, y + nRim, nSize, dRadius) < 16;
            uint32_t nColour = 0;
            for (int c = 0; c < 3; ++c) {
                const double dMean = aSum[c] / dCount;
                int nValue = static_cast<int>(std::lround((dMean + aMax[c]) / 2));
                if (bRim)
                    nValue = std::max(nValue, 0x80);
                nColour |= static_cast<uint32_t>(std::min(nValue, 255)) << (16 - 8 * c);
            }
            const uint32_t nAlpha = static_cast<uint32_t>((nCoverage * 255 + 8) / 16);
            icon[static_cast<size_t>(y) * nSize + x] = nAlpha << 24 | nColour;
        }
    }
    return icon;
}
