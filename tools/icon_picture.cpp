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

} // namespace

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
            const bool bRim = TileCoverage(x, y, nSize, dRadius) < 16 || x < nRim || y < nRim ||
                              x >= nSize - nRim || y >= nSize - nRim ||
                              TileCoverage(x - nRim, y, nSize, dRadius) < 16 ||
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
