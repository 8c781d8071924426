// The viewer's view commands on the headless screen: pause, Home, the
// keypad's digits, and the rule that a still picture is neither drawn nor
// shown again until something would change it.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

constexpr int W = 320;
constexpr int H = 240;

class ViewerView : public ::testing::Test
{
public: // the cases of a table reach the helpers through a pointer
    ViewerView() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerView() override { theCamera = CCamera(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_NE(m_pWnd, nullptr);
        Frames(1);
        m_start = Pixels();
    }

    void Move(UINT nFlags, int x, int y)
    {
        m_screen.PostMouseMove(nFlags, x, y);
        m_screen.RunUntilIdle();
    }
    void Key(UINT nChar, UINT nFlags = 0)
    {
        m_screen.PostKeyDown(nChar, 1, nFlags);
        m_screen.RunUntilIdle();
    }
    void Frames(int n) { ASSERT_EQ(m_screen.RunFrames(n), n); }

    std::vector<uint32_t> Pixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(), pScreen->Pixels() + W * H);
    }

    static bool IsIdentity(const CMatrix5& m)
    {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (m.m_fCell[r][c] != (r == c ? 1.0f : 0.0f))
                    return false;
        return true;
    }

    static bool Same(const CMatrix5& a, const CMatrix5& b)
    {
        return std::memcmp(a.m_fCell, b.m_fCell, sizeof a.m_fCell) == 0;
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
    std::vector<uint32_t> m_start; // the first picture
};

TEST_F(ViewerView, PauseKeepsThePictureAndResumingTurnsAtTheSameSpeeds)
{
    Move(0, W / 8, H / 4);
    Frames(3);
    const CMatrix5 mStep = theCamera.m_mStep;
    Key('P');
    EXPECT_TRUE(m_pWnd->m_bPaused);
    const int nPresents = m_screen.PresentCount();
    const CMatrix5 mHeld = theCamera.m_mOrientation;
    const std::vector<uint32_t> held = Pixels();
    Frames(20);
    EXPECT_EQ(m_screen.PresentCount(), nPresents) << "a paused picture was drawn again";
    EXPECT_TRUE(Same(theCamera.m_mOrientation, mHeld));
    EXPECT_EQ(Pixels(), held);

    // Moving the pointer while paused sets the speeds but turns nothing.
    Move(0, W - 1, H / 2);
    Frames(5);
    EXPECT_EQ(m_screen.PresentCount(), nPresents);
    EXPECT_TRUE(Same(theCamera.m_mOrientation, mHeld));

    // Another figure is drawn, in the held orientation.
    Key('7');
    Frames(1);
    EXPECT_EQ(m_screen.PresentCount(), nPresents + 1);
    EXPECT_TRUE(Same(theCamera.m_mOrientation, mHeld));
    EXPECT_FALSE(Same(theCamera.m_mStep, mStep)) << "the step follows the pointer while paused";

    // A held P repeats, but toggles only once.
    Key('P', KF_REPEAT);
    EXPECT_TRUE(m_pWnd->m_bPaused);
    Key('P');
    EXPECT_FALSE(m_pWnd->m_bPaused);
    Frames(1);
    EXPECT_EQ(m_screen.PresentCount(), nPresents + 2);
    EXPECT_FALSE(Same(theCamera.m_mOrientation, mHeld));
}

TEST_F(ViewerView, HomeBringsBackTheWholeStartingView)
{
    Move(0, 10, 20);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_INSERT);
    Move(0, W - 3, 7);
    Move(MK_LBUTTON, W / 3, H / 5);
    Move(MK_RBUTTON, W / 2, H / 3);
    Move(MK_SHIFT, 5, H - 9);
    Frames(10);
    ASSERT_NE(Pixels(), m_start);

    Key(VK_HOME);
    Frames(1);
    // The camera's starting values: the 3-D eye 2 from the origin, a depth
    // range of 6, the aperture 0.9 in single precision (0.89999998), the
    // 4-D eye at w = 1.
    EXPECT_EQ(theCamera.m_fEyeDist, 2.0f);
    EXPECT_EQ(theCamera.m_fRange, 6.0f);
    EXPECT_EQ(theCamera.m_fAperture, 0.9f);
    EXPECT_EQ(theCamera.m_fEyeW, 1.0f);
    EXPECT_EQ(m_pWnd->m_dRateX, 0.0);
    EXPECT_EQ(m_pWnd->m_dRateY, 0.0);
    EXPECT_EQ(m_pWnd->m_dRateZW, 0.0);
    EXPECT_EQ(m_pWnd->m_nPlane, 2);
    EXPECT_TRUE(IsIdentity(theCamera.m_mOrientation));
    EXPECT_TRUE(IsIdentity(theCamera.m_mStep));
    EXPECT_EQ(Pixels(), m_start) << "Home does not give the first picture again";

    // The figure is the user's choice and stays.
    Key('4');
    Key(VK_HOME);
    EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 3);
}

TEST_F(ViewerView, KeypadDigitsChooseNothing)
{
    // The figure keys are the digit row's; the keypad's digits have codes
    // of their own and leave the figure as it is.
    Key('E');
    for (UINT nDigit = 0; nDigit <= 9; ++nDigit) {
        Key(VK_NUMPAD0 + nDigit);
        EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 10) << "keypad " << nDigit;
    }
}

TEST_F(ViewerView, AStillPictureIsNeitherDrawnNorShownAgain)
{
    const int nPresents = m_screen.PresentCount();
    const CMatrix5 mOrientation = theCamera.m_mOrientation;
    Frames(50);
    EXPECT_EQ(m_screen.PresentCount(), nPresents);
    EXPECT_EQ(Pixels(), m_start);
    EXPECT_TRUE(Same(theCamera.m_mOrientation, mOrientation));

    // Input that changes nothing the picture is drawn from draws nothing.
    Move(0, W / 2, H / 2);
    Key(VK_INSERT);
    Key(VK_INSERT);
    Key('1');
    Key(VK_NUMPAD0 + 3);
    Key(VK_F1 + 2);
    Frames(5);
    EXPECT_EQ(m_screen.PresentCount(), nPresents);
}

TEST_F(ViewerView, TheFirstChangeToAStillPictureDrawsIt)
{
    // Each change, made to the still starting picture, draws the next
    // frame; one that leaves the step still draws that frame alone.
    const struct
    {
        const char* pszWhat;
        std::function<void(ViewerView*)> change;
        bool bTurns;
    } cases[] = {
        {"pointer off the centre", [](ViewerView* p) { p->Move(0, W / 4, H / 2); }, true},
        {"Down", [](ViewerView* p) { p->Key(VK_DOWN); }, true},
        {"figure key", [](ViewerView* p) { p->Key('5'); }, false},
        {"left button", [](ViewerView* p) { p->Move(MK_LBUTTON, W / 2, H / 3); }, false},
        {"right button", [](ViewerView* p) { p->Move(MK_RBUTTON, W / 2, H / 3); }, false},
        {"Shift", [](ViewerView* p) { p->Move(MK_SHIFT, W / 2, H / 3); }, false},
        {"Home", [](ViewerView* p) { p->Key(VK_HOME); }, false},
        {"Space", [](ViewerView* p) { p->Key(VK_SPACE); }, false},
    };
    for (const auto& c : cases) {
        // Still, but turned away from the start, so that Space and Home
        // have something to change.
        Key(VK_HOME);
        Key('1');
        Move(0, 0, H / 2);
        Frames(3);
        Move(0, W / 2, H / 2);
        Frames(2);
        const int nPresents = m_screen.PresentCount();
        Frames(3);
        ASSERT_EQ(m_screen.PresentCount(), nPresents) << c.pszWhat << ": not still before the change";

        c.change(this);
        Frames(1);
        EXPECT_EQ(m_screen.PresentCount(), nPresents + 1) << c.pszWhat;
        Frames(3);
        EXPECT_EQ(m_screen.PresentCount(), nPresents + 1 + (c.bTurns ? 3 : 0)) << c.pszWhat;
    }
}

} // namespace
