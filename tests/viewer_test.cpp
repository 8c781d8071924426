// The viewer window on the headless screen, driven by the messages a user's
// mouse and keys would send.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/view_limits.h"
#include "float_bits.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

constexpr int W = 400;
constexpr int H = 300;

class Viewer : public ::testing::Test
{
protected:
    Viewer() : m_screen(W, H) { theCamera = CCamera(); }
    ~Viewer() override { theCamera = CCamera(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_NE(m_pWnd, nullptr);
    }

    void Move(UINT nFlags, int x, int y)
    {
        m_screen.PostMouseMove(nFlags, x, y);
        m_screen.RunUntilIdle();
    }
    void Key(UINT nChar)
    {
        m_screen.PostKeyDown(nChar);
        m_screen.RunUntilIdle();
    }
    void Frames(int n) { ASSERT_EQ(m_screen.RunFrames(n), n); }

    int LitPixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        int n = 0;
        for (int i = 0; i < W * H; ++i)
            n += pScreen->Pixels()[i] != 0;
        return n;
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(Viewer, CreationSetsTheRestStateAndTheFirstFrameFillsEverything)
{
    EXPECT_EQ(m_pWnd->m_nWidth, W);
    EXPECT_EQ(m_pWnd->m_nHeight, H);
    EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 0);
    EXPECT_EQ(m_pWnd->m_nDirty, 3);
    EXPECT_EQ(m_pWnd->m_bCameraDirty, 1);
    EXPECT_EQ(m_pWnd->m_nPlane, 2);
    EXPECT_EQ(m_pWnd->m_dRateScale, 0.2);
    EXPECT_EQ(theCamera.m_ptCenter.x, W / 2);
    EXPECT_EQ(theCamera.m_ptCenter.y, H / 2);

    const int nPresents = m_screen.PresentCount();
    Frames(1);
    EXPECT_EQ(m_pWnd->m_nDirty, 0);
    EXPECT_EQ(m_pWnd->m_bCameraDirty, 0);
    EXPECT_EQ(theCamera.m_fFar, 4.0f);
    EXPECT_EQ(Bits(theCamera.m_fScale), 0x435e38e5u); // 200 x 6 / 5.39999962: 222.222244
    // At rest every rotation is by angle 0: the step keeps points still.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(theCamera.m_mStep.m_fCell[r][c], r == c ? 1.0f : 0.0f);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(theCamera.m_mOrientation.m_fCell[r][c], r == c ? 1.0f : 0.0f);

    // The 16-cell stands still on black: its axis lines cross the centre.
    const CBitmap* pScreen = m_screen.Screen();
    EXPECT_EQ(pScreen->PixelAt(0, 0), 0u);
    EXPECT_EQ(pScreen->PixelAt(W - 1, H - 1), 0u);
    EXPECT_NE(pScreen->PixelAt(W / 2, H / 2), 0u);
    EXPECT_EQ(m_screen.PresentCount(), nPresents + 1);
}

TEST_F(Viewer, PointerPositionSetsBothRatesDividedByTheWidth)
{
    const struct
    {
        int x, y;
        double dRateX, dRateY;
    } cases[] = {
        {W / 2, H / 2, 0.0, 0.0},
        {0, H / 2, -0.2, 0.0},
        {W / 2, 0, 0.0, -0.15},
        {W - 1, H - 1, 0.199, 0.149},
        // A position far outside the window counts as kPointerReach pixels
        // off its corner (no overflow, and rates a view holds).
        {2000000000, -2000000000, (2.0 * kPointerReach - W) * 0.2 / W, (-2.0 * kPointerReach - H) * 0.2 / W},
    };
    for (const auto& c : cases) {
        m_pWnd->m_nDirty = 0;
        Move(0, c.x, c.y);
        EXPECT_EQ(m_pWnd->m_dRateX, c.dRateX) << c.x;
        EXPECT_EQ(m_pWnd->m_dRateY, c.dRateY) << c.y;
        EXPECT_EQ(m_pWnd->m_nDirty, 1);
    }
}

TEST_F(Viewer, ButtonsAreTestedLeftRightShiftInThatOrder)
{
    Move(0, 300, 200);
    const double dRateX = m_pWnd->m_dRateX;
    const int x = 100, y = 75;
    // A quarter of the way across and down: a quarter of 20, of 30 and of
    // 0.97f rounded to float, and 1 + 1/4.
    const float fEyeDist = 5.0f;
    const float fRange = 7.5f;
    const float fAperture = FromBits(0x3e7851ecu); // 0.242500007
    const float fEyeW = 1.25f;

    const struct
    {
        UINT nFlags;
        float eyeDist, range, aperture, eyeW;
        bool bCameraDirty;
    } cases[] = {
        {MK_LBUTTON | MK_RBUTTON | MK_SHIFT, fEyeDist, fRange, 0.9f, 1.0f, true},
        {MK_RBUTTON | MK_SHIFT, 2.0f, 6.0f, fAperture, 1.0f, true},
        {MK_SHIFT, 2.0f, 6.0f, 0.9f, fEyeW, false},
    };
    for (const auto& c : cases) {
        theCamera = CCamera();
        m_pWnd->m_bCameraDirty = 0;
        m_pWnd->m_nDirty = 0;
        Move(c.nFlags, x, y);
        EXPECT_EQ(theCamera.m_fEyeDist, c.eyeDist) << c.nFlags;
        EXPECT_EQ(theCamera.m_fRange, c.range) << c.nFlags;
        EXPECT_EQ(theCamera.m_fAperture, c.aperture) << c.nFlags;
        EXPECT_EQ(theCamera.m_fEyeW, c.eyeW) << c.nFlags;
        EXPECT_EQ(m_pWnd->m_bCameraDirty != 0, c.bCameraDirty) << c.nFlags;
        // A button or Shift leaves the rates as they were.
        EXPECT_EQ(m_pWnd->m_dRateX, dRateX);
        EXPECT_EQ(m_pWnd->m_nDirty, 0);
    }
    // Shift on the top row gives the default 4-D eye.
    Move(MK_SHIFT, 17, 0);
    EXPECT_EQ(theCamera.m_fEyeW, 1.0f);
    // Any other bit (a held Ctrl, the middle button) sets the rates.
    Move(0x0008 | 0x0010, 0, H / 2);
    EXPECT_EQ(m_pWnd->m_dRateX, -0.2);
}

TEST_F(Viewer, LeftButtonAtTheTopLeftEmptiesTheFrames)
{
    Frames(1);
    ASSERT_GT(LitPixels(), 0);
    Move(MK_LBUTTON, 0, 0);
    Frames(2);
    EXPECT_EQ(LitPixels(), 0);
    Move(MK_RBUTTON, 200, 0);
    Move(MK_LBUTTON, 200, 30);
    Frames(1);
    EXPECT_EQ(LitPixels(), 0); // aperture 0 on the top row
}

TEST_F(Viewer, UpAndDownChangeTheThirdRateBySignedSteps)
{
    for (int i = 0; i < 5; ++i)
        Key(VK_UP);
    EXPECT_NEAR(m_pWnd->m_dRateZW, -0.02, 1e-15);
    EXPECT_EQ(m_pWnd->m_nDirty & 2, 2);
    m_pWnd->m_dRateZW = 0.0;
    Key(VK_DOWN);
    EXPECT_EQ(m_pWnd->m_dRateZW, 0.004);
    m_pWnd->m_dRateZW = 0.0;
    Key(VK_UP);
    EXPECT_EQ(m_pWnd->m_dRateZW, -0.004);
}

TEST_F(Viewer, SpaceResetsTheOrientationAndStopsOnlyTheThirdRotation)
{
    Move(0, 0, 0);
    Key(VK_DOWN);
    Frames(10);
    ASSERT_NE(theCamera.m_mOrientation.m_fCell[0][0], 1.0f);
    const double dRateX = m_pWnd->m_dRateX;
    Key(VK_SPACE);
    EXPECT_EQ(m_pWnd->m_dRateZW, 0.0);
    EXPECT_EQ(m_pWnd->m_dRateX, dRateX);
    EXPECT_EQ(m_pWnd->m_nDirty & 2, 2);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(theCamera.m_mOrientation.m_fCell[r][c], r == c ? 1.0f : 0.0f);
}

TEST_F(Viewer, InsertSwitchesThePlanesOnlyAtTheNextPlainMove)
{
    Move(0, W, H / 2); // a rotation in (x, z)
    Frames(1);
    EXPECT_NE(theCamera.m_mStep.m_fCell[0][2], 0.0f);
    EXPECT_EQ(theCamera.m_mStep.m_fCell[0][3], 0.0f);

    Key(VK_INSERT);
    EXPECT_EQ(m_pWnd->m_nPlane, 3);
    EXPECT_EQ(m_pWnd->m_nDirty, 0);
    Frames(1);
    EXPECT_NE(theCamera.m_mStep.m_fCell[0][2], 0.0f); // still the old planes

    Move(0, W, H / 2); // now in (x, w)
    Frames(1);
    EXPECT_EQ(theCamera.m_mStep.m_fCell[0][2], 0.0f);
    EXPECT_NE(theCamera.m_mStep.m_fCell[0][3], 0.0f);

    Key(VK_INSERT);
    EXPECT_EQ(m_pWnd->m_nPlane, 2);
}

TEST_F(Viewer, FigureKeysChooseTheSlot)
{
    const struct
    {
        UINT nChar;
        int nSlot;
    } cases[] = {
        {'1', 0},
        {'5', 4},
        {'9', 8},
        {'0', 9},
        {'E', 10},
        {'R', 11},
        {'2', 1},
        {VK_NUMPAD0 + 3, 1},
        {'A', 1},
        {'e', 1},
        {VK_ESCAPE + 1000, 1},
    };
    for (const auto& c : cases) {
        Key(c.nChar);
        EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, c.nSlot) << c.nChar;
    }
    // The new figure is drawn from the next frame on.
    Key('5');
    Frames(1);
    EXPECT_NE(m_pWnd->m_pFigures->m_apFigures[4]->m_pDrawList, nullptr);
}

TEST_F(Viewer, AnyTimerIdentifierDrawsAFrame)
{
    const int nBefore = m_screen.PresentCount();
    m_screen.PostTimerTick(77);
    m_screen.RunUntilIdle();
    EXPECT_EQ(m_screen.PresentCount(), nBefore + 1);
    EXPECT_GT(LitPixels(), 0);
}

TEST_F(Viewer, EscapeEndsTheLoopAndNoFrameFollows)
{
    Frames(2);
    const int nPresents = m_screen.PresentCount();
    Key(VK_ESCAPE);
    EXPECT_TRUE(m_screen.HasQuit());
    EXPECT_EQ(m_screen.ExitCode(), 0);
    EXPECT_EQ(m_pWnd->m_pFigures, nullptr);
    EXPECT_EQ(m_screen.RunFrames(5), 0);
    EXPECT_EQ(m_screen.PresentCount(), nPresents);
}

TEST_F(Viewer, NoOtherKeyEndsTheLoop)
{
    for (UINT nChar = 0; nChar < 256; ++nChar)
        if (nChar != VK_ESCAPE)
            m_screen.PostKeyDown(nChar);
    m_screen.RunUntilIdle();
    EXPECT_FALSE(m_screen.HasQuit());
    Frames(1);
}

// The pictures of a viewer's first frames, still and turned, and after key
// 5, on a small screen; then Escape. pBorrowed: the catalogue its window
// borrows, or null for one of its own.
std::vector<uint32_t> FirstPictures(CFigureList* pBorrowed)
{
    constexpr int w = 64, h = 48;
    theCamera = CCamera();
    std::vector<uint32_t> pixels;
    CHeadlessScreen screen(w, h);
    {
        CViewerApp app;
        app.m_pBorrowedFigures = pBorrowed;
        EXPECT_TRUE(app.InitInstance());
        CViewerWnd* pWnd = app.m_pViewerWnd;
        if (pBorrowed != nullptr) {
            EXPECT_EQ(pWnd->m_pFigures, pBorrowed);
        }
        EXPECT_EQ(pWnd->m_pFigures->m_nCurrent, 0) << "a new window starts on the first figure";
        auto keep = [&] { pixels.insert(pixels.end(), screen.Screen()->Pixels(), screen.Screen()->Pixels() + w * h); };
        screen.RunFrames(1);
        keep();
        screen.PostMouseMove(0, w / 2 + 5, h / 2 - 3);
        screen.RunFrames(3);
        keep();
        screen.PostKeyDown('5');
        screen.RunFrames(1);
        keep();
        screen.PostKeyDown(VK_ESCAPE);
        screen.RunUntilIdle();
        EXPECT_TRUE(screen.HasQuit());
        EXPECT_EQ(pWnd->m_pFigures, nullptr);
    }
    theCamera = CCamera();
    return pixels;
}

TEST(ViewerBorrowing, ABorrowedCatalogueDrawsAsAnOwnOneAndOutlivesTheWindow)
{
    const std::vector<uint32_t> own = FirstPictures(nullptr);
    EXPECT_FALSE(CFigureList::Exists()) << "a window's own catalogue goes with it";
    CFigureList shared;
    // Window after window borrows it; each starts on the first figure
    // though the one before left the 600-cell chosen.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FirstPictures(&shared), own) << "window " << i;
        EXPECT_TRUE(CFigureList::Exists());
        EXPECT_EQ(shared.m_nCurrent, 4);
        EXPECT_EQ(shared.m_apFigures[4]->m_nEdges, 2160) << "the figures stay whole";
    }
}

} // namespace
