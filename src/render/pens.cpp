#include "render/pens.h"

#include <new>

#include "geometry/truncate.h"
#include "gfx/gdi.h"

CPen* thePenTable[kPenSchemes][kPenSteps];
int thePenWidth = 20;
int theLastPenKey = -1;

namespace {

// The control value of each channel (red, green, blue) per scheme: the
// channel with control 1 keeps more of its brightness with depth.
const double kControl[kPenSchemes][3] = {
    {0.0, 0.0, 1.0},
    {1.0, 0.0, 0.0},
};

} // namespace

double PenBlend(double a, double b, double c)
{
    return a * a + c * b * a;
}

int PenChannel(double a, double b, double c)
{
    return TruncateToInt(PenBlend(a, b, c) * 175.0 + 80.0);
}

void BuildPens(int nWidth)
{
    for (int s = 0; s < kPenSchemes; ++s)
        for (int i = 0; i < kPenSteps; ++i) {
            const double t = i / 40.0;
            const double a = 1.0 - t;
            const int red = PenChannel(a, t, kControl[s][0]);
            const int green = PenChannel(a, t, kControl[s][1]);
            const int blue = PenChannel(a, t, kControl[s][2]);
            const int width = TruncateToInt(PenBlend(a, t, 0.5) * nWidth);
            CPen* pPen = new (std::nothrow) CPen;
            if (pPen)
                pPen->CreatePen(PS_SOLID, width, RGB(red, green, blue));
            thePenTable[s][i] = pPen;
        }
    theLastPenKey = -1;
}

void DestroyPens()
{
    // The entries are cleared so that nothing can select a deleted pen.
    for (auto& row : thePenTable)
        for (CPen*& pPen : row) {
            delete pPen;
            pPen = nullptr;
        }
}

int PenKey(float fDepth, int nColor)
{
    int nStep = TruncateToInt(static_cast<double>(fDepth) * 40.0f);
    // A depth a hair inside the far limit can round up to exactly 1.0 and
    // would name step 40; such a segment is drawn with the farthest pen.
    if (nStep >= kPenSteps)
        nStep = kPenSteps - 1;
    if (nStep < 0)
        nStep = 0;
    return nStep | nColor << 8;
}
