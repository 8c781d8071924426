#pragma once

// What the benchmarks share: the screen sizes, one
// catalogue for the whole run, the camera turning as the viewer turns it,
// and the off-screen and window bitmaps of a frame.

#include <benchmark/benchmark.h>

#include "gfx/gdi.h"
#include "render/figure_list.h"

struct CScreenSize
{
    int m_nWidth;
    int m_nHeight;
    const char* m_pszName;
};

constexpr int kScreenSizes = 2;
extern const CScreenSize kScreenSize[kScreenSizes];

// The catalogue the frame benchmarks draw from, built on first use. The pen
// table is global, so two catalogues cannot live at once: the start-up
// benchmark drops this one before it builds its own.
CFigureList& SharedCatalogue();
void DropSharedCatalogue();

// Puts the camera where a viewer of nWidth x nHeight has it once the pointer
// rests a third of the way from the centre to the lower right corner and
// Down was pressed once: identity orientation, default eye, the screen
// centre, and the step the window's frame builds from those rates.
void StartTurning(int nWidth, int nHeight);

// Times figure's pen selections and lines of each turning frame's list into
// an off-screen bitmap of size; the list is built outside the timed part.
void TimeDrawList(benchmark::State& state, CFigure& figure, const CScreenSize& size);

// The viewer's off-screen bitmap and a second bitmap standing for the
// window's pixels, with a device context on it.
class CFrameTarget
{
public:
    CFrameTarget(int nWidth, int nHeight);
    ~CFrameTarget();
    CFrameTarget(const CFrameTarget&) = delete;
    CFrameTarget& operator=(const CFrameTarget&) = delete;

    // The viewer's frame (DrawFrame) into these bitmaps: nothing drawn when
    // pFigures is null, the frame's fixed cost.
    void Compose(CFigureList* pFigures);

    CBitmap m_bitmap;
    CBitmap m_windowBitmap;
    CDC m_windowDC;
    CRect m_rcClient;
};
