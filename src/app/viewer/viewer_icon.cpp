#include "app/viewer/viewer_icon.h"

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Colours each pixel of an n x n square by its centre's distance from the
// square's centre: inside fInner white, inside fOuter the rim, else clear.
void DrawDisc(uint32_t* pPixels, int n, double fInner, double fOuter)
{
    const double c = n / 2.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            const double r2 = dx * dx + dy * dy;
            pPixels[y * n + x] = r2 <= fInner * fInner ? kWhite : r2 <= fOuter * fOuter ? kBlack : kClear;
        }
}

} // namespace

CViewerIcon::CViewerIcon()
{
    DrawDisc(m_aLarge, 32, 13.0, 13.0);
    DrawDisc(m_aSmall, 16, 7.0, 8.0);
}
