// Ticks without their pictures, as the page takes the ticks real time owes
// before the one it draws: N - 1 of them and one drawn frame turn the
// figure exactly as N drawn frames do.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "render/camera.h"

namespace {

constexpr int W = 300;
constexpr int H = 220;

struct CRunResult
{
    std::vector<uint32_t> pixels;
    CMatrix5 mOrientation;
    int nPresents = 0;
};

// The viewer from its start: a pointer off the centre and two presses of
// Down set three rates, then nTicks ticks, of which only the last nDrawn
// are drawn; bPauseFirst presses P before the ticks.
CRunResult RunViewer(int nTicks, int nDrawn, bool bPauseFirst = false)
{
    theCamera = CCamera();
    CRunResult result;
    {
        CHeadlessScreen screen(W, H);
        CViewerApp app;
        EXPECT_TRUE(app.InitInstance());
        CViewerWnd* pWnd = app.m_pViewerWnd;
        EXPECT_EQ(screen.RunFrames(1), 1);
        screen.PostMouseMove(0, W / 2 + 53, H / 2 - 31);
        screen.PostKeyDown(VK_DOWN);
        screen.PostKeyDown(VK_DOWN);
        if (bPauseFirst)
            screen.PostKeyDown('P');
        screen.RunUntilIdle();
        const int nPresents = screen.PresentCount();
        for (int i = 0; i < nTicks - nDrawn; ++i)
            pWnd->TakeUnshownTick();
        EXPECT_EQ(screen.RunFrames(nDrawn), nDrawn);
        result.nPresents = screen.PresentCount() - nPresents;
        const CBitmap* pScreen = screen.Screen();
        result.pixels.assign(pScreen->Pixels(), pScreen->Pixels() + W * H);
        result.mOrientation = theCamera.m_mOrientation;
    }
    theCamera = CCamera();
    return result;
}

bool SameBits(const CMatrix5& a, const CMatrix5& b)
{
    return std::memcmp(a.m_fCell, b.m_fCell, sizeof a.m_fCell) == 0;
}

TEST(ViewerUnshownTick, TicksWithoutPicturesThenOneDrawnEqualAsManyDrawnFrames)
{
    for (int nTicks : {1, 2, 7, 40}) {
        const CRunResult drawn = RunViewer(nTicks, nTicks);
        const CRunResult unshown = RunViewer(nTicks, 1);
        EXPECT_TRUE(SameBits(unshown.mOrientation, drawn.mOrientation)) << nTicks << " ticks";
        EXPECT_EQ(unshown.pixels, drawn.pixels) << nTicks << " ticks";
        EXPECT_EQ(unshown.nPresents, 1) << nTicks << " ticks: only the last one is drawn";
    }
    // The ticks do turn the figure: more of them, another picture.
    EXPECT_NE(RunViewer(7, 1).pixels, RunViewer(8, 1).pixels);
}

TEST(ViewerUnshownTick, APausedViewerTurnsNothingInItsUnshownTicks)
{
    const CRunResult one = RunViewer(1, 1, true);
    const CRunResult many = RunViewer(30, 1, true);
    EXPECT_TRUE(SameBits(many.mOrientation, one.mOrientation));
    EXPECT_EQ(many.pixels, one.pixels);
}

} // namespace
