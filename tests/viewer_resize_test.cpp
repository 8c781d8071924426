// The viewer's window changing size (a drag, F11) on the headless screen:
// the frame and the camera follow at the next frame and everything else
// stays, so a resized window draws what a fresh window of that size draws.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

// Checks that changing the viewer window's size, by a drag through ResizeWindow or by F11 between
// full screen and a window, changes only the frame's size and the camera's centre and scale, and
// that this happens at the next frame. Each test builds a CViewerApp, through Start or by hand,
// posts keys and pointer moves to the headless screen, runs them with RunUntilIdle and RunFrames,
// then reads the window's fields and the global theCamera. The 1024x768 screen is the full-screen
// size and the largest window that opens.
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

class ViewerResize : public ::testing::Test
{
protected:
    // theCamera is one global shared by every viewer, so it is reset here and in the destructor;
    // otherwise one test's turned or resized camera would shape the next test's pixels.
    ViewerResize() : m_screen(kScreenW, kScreenH) { theCamera = CCamera(); }
    ~ViewerResize() override
    {
        // The app is released before theCamera is reset, so the reset is the last thing done to
        // the camera.
        m_pApp.reset();
        theCamera = CCamera();
    }

    // A new viewer in a window of cx x cy, in place of any before it.
    void Start(int cx, int cy)
    {
        // Any earlier viewer is released and the camera reset before the new app is built, so two
        // viewers in one test each start from a default camera.
        m_pApp.reset();
        theCamera = CCamera();
        m_pApp = std::make_unique<CViewerApp>();
        // Start always asks for a window of the given size; tests that build the app by hand leave
        // the display at its default, which opens full screen.
        m_pApp->m_options.m_eDisplay = EViewerDisplay::Window;
        m_pApp->m_options.m_nWindowWidth = cx;
        m_pApp->m_options.m_nWindowHeight = cy;
        ASSERT_TRUE(m_pApp->InitInstance());
        // m_pWnd points into the current app and goes stale when m_pApp is reset, so each Start
        // takes it again.
        m_pWnd = m_pApp->m_pViewerWnd;
    }

    // The same inputs, whatever came before: the orientation and the
    // (z, w) turning back at the start, then the pointer, a figure, the
    // eye and some frames.
    void Replay()
    {
        // Positions are fractions of the current size, so each size gets the same gesture: at
        // 400x300 the move goes to (240, 100) and the drag to (200, 75).
        m_screen.PostKeyDown(VK_SPACE);
        m_screen.PostMouseMove(0, m_pWnd->m_nWidth * 3 / 5, m_pWnd->m_nHeight / 3);
        m_screen.PostKeyDown('6');
        m_screen.PostKeyDown(VK_DOWN);
        m_screen.PostMouseMove(MK_LBUTTON, m_pWnd->m_nWidth / 2, m_pWnd->m_nHeight / 4);
        m_screen.RunUntilIdle();
        ASSERT_EQ(m_screen.RunFrames(25), 25);
    }

    // Width is cast to size_t before multiplying, so the pixel count is computed in size_t, not
    // int.
    std::vector<uint32_t> ScreenPixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(),
                                     pScreen->Pixels() + static_cast<size_t>(pScreen->Width()) * pScreen->Height());
    }

    CHeadlessScreen m_screen;
    std::unique_ptr<CViewerApp> m_pApp;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(ViewerResize, AResizedWindowDrawsWhatAFreshWindowOfThatSizeDraws)
{
    const struct
    {
        int cxFrom, cyFrom, cxTo, cyTo;
    } cases[] = {
        {400, 300, 640, 480}, // larger
        {640, 480, 321, 199}, // smaller, odd sizes
        {300, 500, 500, 300}, // portrait to landscape
    };
    // The fresh viewer at the target size is the reference. The second viewer replays, is resized
    // and replays again, so the pixels match only if the resize leaves nothing of the old size
    // behind and Replay's reset undoes the first replay's turning.
    for (const auto& c : cases) {
        Start(c.cxTo, c.cyTo);
        Replay();
        const std::vector<uint32_t> fresh = ScreenPixels();

        Start(c.cxFrom, c.cyFrom);
        Replay();
        // RunUntilIdle delivers the resize, but the window's own size changes only during the
        // frame run next.
        m_screen.ResizeWindow(c.cxTo, c.cyTo);
        m_screen.RunUntilIdle();
        ASSERT_EQ(m_screen.RunFrames(1), 1);
        EXPECT_EQ(m_pWnd->m_nWidth, c.cxTo);
        EXPECT_EQ(m_pWnd->m_nHeight, c.cyTo);
        EXPECT_EQ(m_screen.Screen()->Width(), c.cxTo);
        EXPECT_EQ(m_screen.Screen()->Height(), c.cyTo);
        Replay();
        EXPECT_TRUE(ScreenPixels() == fresh) << c.cxFrom << "x" << c.cyFrom << " to " << c.cxTo << "x" << c.cyTo;
    }
}

TEST_F(ViewerResize, ANewSizeWaitsForTheNextFrameAndKeepsAllOtherState)
{
    Start(400, 300);
    m_screen.PostMouseMove(0, 300, 100);
    m_screen.PostKeyDown('E');
    m_screen.PostKeyDown(VK_UP);
    m_screen.PostKeyDown(VK_INSERT);
    m_screen.PostMouseMove(MK_RBUTTON, 10, 150);
    m_screen.RunUntilIdle();
    ASSERT_EQ(m_screen.RunFrames(3), 3);
    const double dRateX = m_pWnd->m_dRateX;
    const double dRateY = m_pWnd->m_dRateY;
    const double dRateZW = m_pWnd->m_dRateZW;
    const CCamera camera = theCamera;

    // Before a frame the screen is already 800 wide, while m_nWidth stays 400 and the camera
    // centre x stays 400 / 2 = 200.
    m_screen.ResizeWindow(800, 200);
    m_screen.RunUntilIdle();
    // The window's pixels have the new size at once; the frame and the
    // camera follow when the next frame comes.
    EXPECT_EQ(m_screen.Screen()->Width(), 800);
    EXPECT_EQ(m_pWnd->m_nWidth, 400);
    EXPECT_EQ(theCamera.m_ptCenter.x, 200);

    ASSERT_EQ(m_screen.RunFrames(1), 1);
    EXPECT_EQ(m_pWnd->m_nWidth, 800);
    EXPECT_EQ(m_pWnd->m_nHeight, 200);
    EXPECT_EQ(m_pWnd->m_bitmap.Width(), 800);
    EXPECT_EQ(m_pWnd->m_bitmap.Height(), 200);
    EXPECT_EQ(m_pWnd->m_rcClient.Width(), 800);
    EXPECT_EQ(m_pWnd->m_rcClient.Height(), 200);
    // After one frame the centre is (800 / 2, 200 / 2) = (400, 100).
    EXPECT_EQ(theCamera.m_ptCenter.x, 400);
    EXPECT_EQ(theCamera.m_ptCenter.y, 100);
    // Wider and lower: the scale follows the new centre.
    EXPECT_NE(theCamera.m_fScale, camera.m_fScale);

    // Slot 10, the rates and plane 3 are whatever the inputs before the resize left; the resize
    // must leave them as they were.
    EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 10);
    EXPECT_EQ(m_pWnd->m_dRateX, dRateX);
    EXPECT_EQ(m_pWnd->m_dRateY, dRateY);
    EXPECT_EQ(m_pWnd->m_dRateZW, dRateZW);
    EXPECT_EQ(m_pWnd->m_nPlane, 3);
    EXPECT_EQ(theCamera.m_fAperture, camera.m_fAperture);
    EXPECT_EQ(theCamera.m_fEyeDist, camera.m_fEyeDist);
    EXPECT_EQ(theCamera.m_fRange, camera.m_fRange);
    EXPECT_EQ(theCamera.m_fEyeW, camera.m_fEyeW);
}

TEST_F(ViewerResize, ASizeBelowOnePixelIsIgnored)
{
    Start(400, 300);
    ASSERT_EQ(m_screen.RunFrames(1), 1);
    // A zero or negative side is refused whole: after a frame both the screen and the window are
    // still 400x300.
    for (auto [cx, cy] : {std::pair{0, 300}, std::pair{400, 0}, std::pair{-5, -5}}) {
        m_screen.ResizeWindow(cx, cy);
        m_screen.RunUntilIdle();
        ASSERT_EQ(m_screen.RunFrames(1), 1);
        EXPECT_EQ(m_screen.Screen()->Width(), 400);
        EXPECT_EQ(m_screen.Screen()->Height(), 300);
        EXPECT_EQ(m_pWnd->m_nWidth, 400);
        EXPECT_EQ(m_pWnd->m_nHeight, 300);
    }
}

TEST_F(ViewerResize, F11SwitchesBetweenTheScreensSizeAndTheWindow)
{
    Start(400, 300);
    ASSERT_EQ(m_screen.RunFrames(1), 1);
    EXPECT_FALSE(m_pWnd->IsFullScreen());

    struct
    {
        bool bFullScreen;
        int cx, cy;
    } const steps[] = {{true, kScreenW, kScreenH}, {false, 400, 300}, {true, kScreenW, kScreenH}};
    for (const auto& step : steps) {
        m_screen.PostKeyDown(VK_F11);
        m_screen.RunUntilIdle();
        ASSERT_EQ(m_screen.RunFrames(1), 1);
        EXPECT_EQ(m_pWnd->IsFullScreen(), step.bFullScreen);
        EXPECT_EQ(m_pWnd->m_nWidth, step.cx);
        EXPECT_EQ(m_pWnd->m_nHeight, step.cy);
        EXPECT_EQ(theCamera.m_ptCenter.x, step.cx / 2);
    }
}

TEST_F(ViewerResize, LeavingFullScreenGoesBackToTheLastWindowSize)
{
    Start(400, 300);
    // F11 returns to the dragged 500x350, not to the 400x300 the options asked for.
    m_screen.ResizeWindow(500, 350); // the user drags the frame
    m_screen.PostKeyDown(VK_F11);
    m_screen.PostKeyDown(VK_F11);
    m_screen.RunUntilIdle();
    ASSERT_EQ(m_screen.RunFrames(1), 1);
    EXPECT_FALSE(m_pWnd->IsFullScreen());
    EXPECT_EQ(m_pWnd->m_nWidth, 500);
    EXPECT_EQ(m_pWnd->m_nHeight, 350);
}

TEST_F(ViewerResize, AFullScreenStartLeavesForTheOptionsWindowSize)
{
    // With no display set the app opens full screen; the options' 640x360 is only the window size
    // F11 leaves for.
    m_pApp = std::make_unique<CViewerApp>();
    m_pApp->m_options.m_nWindowWidth = 640;
    m_pApp->m_options.m_nWindowHeight = 360;
    ASSERT_TRUE(m_pApp->InitInstance());
    m_pWnd = m_pApp->m_pViewerWnd;
    EXPECT_TRUE(m_pWnd->IsFullScreen());
    EXPECT_EQ(m_pWnd->m_nWidth, kScreenW);

    m_screen.PostKeyDown(VK_F11);
    m_screen.RunUntilIdle();
    ASSERT_EQ(m_screen.RunFrames(1), 1);
    EXPECT_FALSE(m_pWnd->IsFullScreen());
    EXPECT_EQ(m_pWnd->m_nWidth, 640);
    EXPECT_EQ(m_pWnd->m_nHeight, 360);
}

TEST_F(ViewerResize, TheFigureOptionChoosesTheFirstFigure)
{
    m_pApp = std::make_unique<CViewerApp>();
    m_pApp->m_options.m_nFigureSlot = 4;
    ASSERT_TRUE(m_pApp->InitInstance());
    EXPECT_EQ(m_pApp->m_pViewerWnd->m_pFigures->m_nCurrent, 4);
}

// Asking for a foreign window where none can be reached makes InitInstance fail, leaves the
// message for GetLastWndError and opens no top window.
TEST_F(ViewerResize, AForeignWindowIsRefusedWhereNoneCanBeReached)
{
    m_pApp = std::make_unique<CViewerApp>();
    m_pApp->m_options.m_eDisplay = EViewerDisplay::ForeignWindow;
    m_pApp->m_options.m_nForeignWindow = 0x400007;
    EXPECT_FALSE(m_pApp->InitInstance());
    EXPECT_STREQ(GetLastWndError(), "this desktop cannot draw into another program's window");
    EXPECT_EQ(m_screen.TopWindow(), nullptr);
}

} // namespace

// Each side is cut to the screen on its own: 2000x300 opens at 1024x300 and 300x769 at 300x768.
// Only a cut prints a line on stderr, so a size equal to the screen prints nothing.
TEST_F(ViewerResize, AWindowLargerThanTheScreenOpensAtTheScreensSizeAndSaysSo)
{
    const struct
    {
        int cxAsked, cyAsked, cxOpened, cyOpened;
        const char* pszSaid;
    } cases[] = {
        {16384, 16384, kScreenW, kScreenH,
         "vexlor: a window of 16384x16384 is larger than the largest screen (1024x768); it opens at 1024x768\n"},
        {2000, 300, kScreenW, 300,
         "vexlor: a window of 2000x300 is larger than the largest screen (1024x768); it opens at 1024x300\n"},
        {300, 769, 300, kScreenH,
         "vexlor: a window of 300x769 is larger than the largest screen (1024x768); it opens at 300x768\n"},
        {kScreenW, kScreenH, kScreenW, kScreenH, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cxAsked << "x" << c.cyAsked);
        // Capture spans only Start, since the note is printed while InitInstance opens the window.
        testing::internal::CaptureStderr();
        Start(c.cxAsked, c.cyAsked);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.pszSaid);
        ASSERT_EQ(m_screen.RunFrames(1), 1);
        EXPECT_EQ(m_pWnd->m_nWidth, c.cxOpened);
        EXPECT_EQ(m_pWnd->m_nHeight, c.cyOpened);
        EXPECT_EQ(m_pWnd->m_bitmap.Width(), c.cxOpened);
        EXPECT_EQ(m_pWnd->m_bitmap.Height(), c.cyOpened);
    }
}

// A full-screen start with 4000x500 asked prints nothing, and F11 then opens 1024x500, only the
// width cut to the screen.
TEST_F(ViewerResize, AFullScreenStartLeavesForNoMoreThanTheScreenSilently)
{
    m_pApp = std::make_unique<CViewerApp>();
    m_pApp->m_options.m_nWindowWidth = 4000;
    m_pApp->m_options.m_nWindowHeight = 500;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_pApp->InitInstance());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    m_pWnd = m_pApp->m_pViewerWnd;

    m_screen.PostKeyDown(VK_F11);
    m_screen.RunUntilIdle();
    ASSERT_EQ(m_screen.RunFrames(1), 1);
    EXPECT_FALSE(m_pWnd->IsFullScreen());
    EXPECT_EQ(m_pWnd->m_nWidth, kScreenW);
    EXPECT_EQ(m_pWnd->m_nHeight, 500);
}
