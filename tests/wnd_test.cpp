// The window framework on the headless screen: creation, the routing of
// messages to handlers, timers, closing and the end of the loop.

#include "alloc_probe.h"
#include "framework/wnd.h"
#include "framework/wnd_backend.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Writes down every handler call, with its arguments, in order.
class CProbeWnd : public CWnd
{
public:
    // Each handler appends one line here before calling the base, and the tests compare the whole
    // vector. The order of the entries matters as much as their text: a refused creation must read
    // "create …" then "destroy".
    std::vector<std::string> m_log;
    // OnCreate returns this once the base has accepted the creation. Setting it to -1 refuses the
    // window: CreateEx then returns false, and OnDestroy still runs.
    int m_nCreateResult = 0;
    bool m_bThrowOnCreate = false; // OnCreate runs out of memory
    // OnTimer increments m_nTicks before comparing it, so the count is at least 1 when checked.
    // The default of 0 therefore never closes the window.
    int m_nCloseAfterTicks = 0;    // sends itself WM_CLOSE on that tick
    // When set, each tick takes the window DC and hands it straight back.
    // EachHandlerThatDrawsIsPresentedOnce counts that as one present per tick.
    bool m_bDrawOnTick = false;
    // Counts OnTimer calls across every timer identifier. Closing from a tick and killing a timer
    // are both checked against it.
    int m_nTicks = 0;

    // Makes a popup at 0,0 with the given size and a fixed title, and returns what CreateEx
    // returns. The class has the cross cursor, no background and no icon. With the defaults the
    // log's first entry reads "create 64x48 Vexlor".
    bool Create(int nWidth = 64, int nHeight = 48)
    {
        // The same arguments give back the same class name, as
        // ClassesAreNamedOnceAndPaintTheirBackground checks. Repeated Create calls therefore reuse
        // one class.
        LPCTSTR lpszClass = RegisterWndClass(0, IDC_CROSS, 0, nullptr);
        return CreateEx(0, lpszClass, "Vexlor", WS_POPUP, 0, 0, nWidth, nHeight);
    }

protected:
    // The entry is logged before the base is asked, so a creation that is refused or throws still
    // leaves its "create" line. A base refusal returns -1 before the probe's own choices are
    // looked at.
    int OnCreate(LPCREATESTRUCT lpcs) override
    {
        m_log.push_back("create " + std::to_string(lpcs->cx) + "x" + std::to_string(lpcs->cy) + " " + lpcs->lpszName);
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        // The throw comes after the base has accepted.
        // CreationHandlerThatThrowsLeavesNoWindowBehind expects "destroy" to follow, and expects
        // the same object to create a window again afterwards.
        if (m_bThrowOnCreate)
            throw std::bad_alloc();
        return m_nCreateResult;
    }
    void OnDestroy() override
    {
        m_log.push_back("destroy");
        CWnd::OnDestroy();
    }
    // The order of steps is log, count, optionally draw, then maybe close. SendMessage runs the
    // close inside the tick, so ClosingFromATickStopsTheTicks sees exactly 3 of 10 requested
    // frames run.
    void OnTimer(UINT_PTR nIDEvent) override
    {
        m_log.push_back("timer " + std::to_string(nIDEvent));
        ++m_nTicks;
        if (m_bDrawOnTick)
            ReleaseDC(GetWindowDC());
        if (m_nTicks == m_nCloseAfterTicks)
            SendMessage(WM_CLOSE);
        CWnd::OnTimer(nIDEvent);
    }
    // Logs the size passed in next to the backend's pixel size and the client rectangle as they
    // stand inside the handler. This shows whether the pixels were resized before OnSize ran. For
    // a width of 0 the pixels stay at their old 300x200.
    void OnSize(UINT nType, int cx, int cy) override
    {
        // What the window's pixels and client rectangle are by then.
        CRect rc;
        GetClientRect(&rc);
        m_log.push_back("size " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy) +
                        " pixels " + std::to_string(m_hWnd->m_screen.Width()) + "x" +
                        std::to_string(m_hWnd->m_screen.Height()) + " client " + std::to_string(rc.Width()) + "x" +
                        std::to_string(rc.Height()));
        CWnd::OnSize(nType, cx, cy);
    }
    void OnMouseMove(UINT nFlags, CPoint point) override
    {
        m_log.push_back("move " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," +
                        std::to_string(point.y));
        CWnd::OnMouseMove(nFlags, point);
    }
    // The key is logged before Escape (code 27) sends WM_CLOSE. The log then reads "key 27 1 0",
    // "close", "destroy", all within this one handler call.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        m_log.push_back("key " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " + std::to_string(nFlags));
        if (nChar == VK_ESCAPE)
            SendMessage(WM_CLOSE);
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    // CloseDestroysTheMainWindowAndEndsTheLoop shows the base handler going on to destroy the
    // window: "destroy" follows "close" and the handle becomes null.
    void OnClose() override
    {
        m_log.push_back("close");
        CWnd::OnClose();
    }
};

// Owns its window as a member. InitInstance makes that window the main window and sizes it to the
// screen metrics. On a 320x200 headless screen the log therefore reads "create 320x200 Vexlor".
class CProbeApp : public CWinApp
{
public:
    CProbeWnd m_wnd;

    bool InitInstance() override
    {
        // This is set before Create, so the window is already the main window while it is being
        // created and later destroyed.
        m_pMainWnd = &m_wnd;
        return m_wnd.Create(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
};

typedef std::vector<std::string> CLog;

// Create returns only after OnCreate has run. The new native window is the screen's top window and
// carries the given title and cursor, and the error text is empty after the success.
TEST(WndTest, CreateExHandlesCreateBeforeReturning)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create(64, 48));
    EXPECT_EQ(wnd.m_log, CLog({"create 64x48 Vexlor"}));
    EXPECT_NE(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(screen.TopWindow(), wnd.GetSafeHwnd());
    EXPECT_EQ(screen.TopWindow()->m_strText, "Vexlor");
    EXPECT_EQ(screen.TopWindow()->m_hCursor, IDC_CROSS);
    EXPECT_STREQ(GetLastWndError(), "");
}

// A -1 from OnCreate fails CreateEx, runs OnDestroy and leaves no handle and no top window. It
// also leaves a non-empty error text.
TEST(WndTest, RefusedCreationFailsCreateExAndDestroysTheWindow)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    wnd.m_nCreateResult = -1;
    EXPECT_FALSE(wnd.Create());
    EXPECT_EQ(wnd.m_log, CLog({"create 64x48 Vexlor", "destroy"}));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(screen.TopWindow(), nullptr);
    EXPECT_STRNE(GetLastWndError(), "");
}

TEST(WndTest, CreationHandlerThatThrowsLeavesNoWindowBehind)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    wnd.m_bThrowOnCreate = true;
    EXPECT_THROW(wnd.Create(), std::bad_alloc);
    EXPECT_EQ(wnd.m_log, CLog({"create 64x48 Vexlor", "destroy"}));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(screen.TopWindow(), nullptr);
    // The framework forgot it whole: the same object makes a window again.
    wnd.m_bThrowOnCreate = false;
    EXPECT_TRUE(wnd.Create());
    EXPECT_EQ(screen.TopWindow(), wnd.GetSafeHwnd());
}

// A class registered with an icon made by an application disappears when that application ends.
// After that, its name is unknown to CreateEx, while a class registered outside any application
// keeps working.
TEST(WndTest, ClassesOfAnApplicationEndWithIt)
{
    // Aggregate initialization sets only the first of the 256 pixels and zeroes the rest.
    const uint32_t aDisc16[16 * 16] = {0xFFFFFFFFu};
    LPCTSTR lpszPlain = RegisterWndClass(0, IDC_CROSS, 0, nullptr);
    std::string strIconClass;
    {
        CAllocProbe probe;
        {
            CWinApp app;
            // The name is copied into a string so that it is still at hand after the application's
            // scope has closed.
            strIconClass = RegisterWndClass(0, IDC_CROSS, 0, app.CreateIcon(nullptr, aDisc16));
            EXPECT_STRNE(strIconClass.c_str(), lpszPlain);
        }
        // Everything allocated while the probe lives, the application's icon and class included,
        // must be freed by the end of that application's scope.
        EXPECT_EQ(probe.LiveBlocks(), 0);
    }
    CHeadlessScreen screen(320, 200);
    CWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, strIconClass.c_str(), "", WS_POPUP, 0, 0, 8, 8));
    EXPECT_EQ(std::string(GetLastWndError()), "unknown window class: " + strIconClass);
    EXPECT_TRUE(wnd.CreateEx(0, lpszPlain, "", WS_POPUP, 0, 0, 8, 8));
    // A name is never given again, though its class has gone.
    CWinApp app;
    // A new application registering identical arguments must get a name different from the one
    // that has gone.
    EXPECT_STRNE(RegisterWndClass(0, IDC_CROSS, 0, app.CreateIcon(nullptr, aDisc16)), strIconClass.c_str());
}

// Each case fails before OnCreate can run, so the log stays empty. Each also leaves a null handle
// and a non-empty error text.
TEST(WndTest, CreateExFailsWithoutAClassASizeOrABackend)
{
    LPCTSTR lpszClass = RegisterWndClass(0, 0, 0, nullptr);
    struct CCase
    {
        const char* pszName;
        bool bBackend;
        LPCTSTR lpszClass;
        int nWidth;
        int nHeight;
    };
    const CCase aCases[] = {
        {"unknown class", true, "no such class", 10, 10},
        {"no class", true, nullptr, 10, 10},
        {"no width", true, lpszClass, 0, 10},
        {"negative height", true, lpszClass, 10, -1},
        {"no backend", false, lpszClass, 10, 10},
    };
    for (const CCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A screen is made only when bBackend is set. The "no backend" case therefore runs with
        // none installed, as no other screen lives in this test.
        std::unique_ptr<CHeadlessScreen> pScreen;
        if (c.bBackend)
            pScreen = std::make_unique<CHeadlessScreen>(100, 100);
        CProbeWnd wnd;
        EXPECT_FALSE(wnd.CreateEx(0, c.lpszClass, "Vexlor", WS_POPUP, 0, 0, c.nWidth, c.nHeight));
        EXPECT_TRUE(wnd.m_log.empty());
        EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
        EXPECT_STRNE(GetLastWndError(), "");
    }
}

// The rectangle starts as 1,2,3,4 so that the test sees GetClientRect overwrite it with zeros
// before a window exists. After creation the client rectangle starts at 0,0, whatever the window's
// position. The position 30,40 stays in the creation struct.
TEST(WndTest, ClientRectIsTheWindowSize)
{
    CHeadlessScreen screen(1000, 1000);
    CProbeWnd wnd;
    CRect rc(1, 2, 3, 4);
    wnd.GetClientRect(&rc);
    EXPECT_EQ(rc.left | rc.top | rc.right | rc.bottom, 0);
    ASSERT_TRUE(wnd.CreateEx(0, RegisterWndClass(0, 0, 0, nullptr), "", WS_POPUP, 30, 40, 777, 555));
    wnd.GetClientRect(&rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.right, 777);
    EXPECT_EQ(rc.bottom, 555);
    EXPECT_EQ(screen.TopWindow()->m_cs.x, 30);
    EXPECT_EQ(screen.TopWindow()->m_cs.y, 40);
}

TEST(WndTest, ANewSizeResizesTheWindowsPixelsBeforeOnSize)
{
    CHeadlessScreen screen(1000, 800);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create(64, 48));
    screen.ResizeWindow(300, 200);
    // A width of 0 still reaches OnSize as "0x200", but the pixels keep 300x200.
    screen.ResizeWindow(0, 200); // below a pixel: the pixels stay
    screen.RunUntilIdle();
    EXPECT_EQ(wnd.m_log, (CLog{"create 64x48 Vexlor", "size 0 300x200 pixels 300x200 client 300x200",
                               "size 0 0x200 pixels 300x200 client 300x200"}));
    // The window DC draws into the new pixels.
    CDC* pDC = wnd.GetWindowDC();
    // Pixel 299,199 exists only after the resize to 300x200. RGB(255,0,0) reads back as 0xFF0000,
    // so the stored pixel keeps red in its high byte.
    pDC->FillSolidRect(CRect(290, 190, 300, 200), RGB(255, 0, 0));
    wnd.ReleaseDC(pDC);
    EXPECT_EQ(screen.Screen()->PixelAt(299, 199), 0xFF0000u);
}

TEST(WndTest, FullScreenIsTheScreensSizeAndLeavesForTheSizeGiven)
{
    CHeadlessScreen screen(1000, 800);
    CProbeWnd wnd;
    // SetFullScreen fails while there is no window, and IsFullScreen stays false.
    EXPECT_FALSE(wnd.SetFullScreen(true, 10, 10)); // no window yet
    EXPECT_FALSE(wnd.IsFullScreen());
    ASSERT_TRUE(wnd.CreateEx(0, RegisterWndClass(0, 0, 0, nullptr), "w", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, 64, 48));
    EXPECT_FALSE(wnd.IsFullScreen());
    // The 0,0 size is ignored when entering full screen: the window takes the screen's 1000x800,
    // as the second log entry shows.
    EXPECT_TRUE(wnd.SetFullScreen(true, 0, 0));
    EXPECT_TRUE(wnd.IsFullScreen());
    // Leaving full screen with a zero width is refused, and the window stays full screen.
    EXPECT_FALSE(wnd.SetFullScreen(false, 0, 48)); // no size to leave for
    EXPECT_TRUE(wnd.IsFullScreen());
    EXPECT_TRUE(wnd.SetFullScreen(false, 120, 90));
    EXPECT_FALSE(wnd.IsFullScreen());
    screen.RunUntilIdle();
    EXPECT_EQ(wnd.m_log, (CLog{"create 64x48 w", "size 0 1000x800 pixels 1000x800 client 1000x800",
                               "size 0 120x90 pixels 120x90 client 120x90"}));
}

TEST(WndTest, ScreenMetricsComeFromTheBackend)
{
    // With no backend installed the metrics are 0. With a headless screen they are its size.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    CHeadlessScreen screen(1280, 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
}

// RunUntilIdle returns the number of posted messages it dispatched, the unhandled 0x7777 included:
// 7. The flags are standard: MK_LBUTTON|MK_SHIFT is 1|4 = 5, MK_RBUTTON is 2, and KF_REPEAT is
// 16384. 'E' arrives as 69 and VK_UP as 38. Coordinates at the int limits arrive intact.
TEST(WndTest, PostedMessagesReachTheirHandlersInOrder)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    screen.PostMouseMove(MK_LBUTTON | MK_SHIFT, 5, 7);
    screen.PostKeyDown('E');
    screen.PostMouseMove(0, -3, 100000);
    screen.PostKeyDown(VK_UP, 1, KF_REPEAT);
    screen.PostTimerTick(42);
    screen.PostMouseMove(MK_RBUTTON, 2147483647, -2147483647 - 1);
    screen.PostMessage(0x7777, 1, 2); // no handler: default handling, nothing logged
    EXPECT_EQ(screen.RunUntilIdle(), 7);
    EXPECT_EQ(wnd.m_log, CLog({"create 64x48 Vexlor", "move 5 5,7", "key 69 1 0", "move 0 -3,100000", "key 38 1 16384",
                               "timer 42", "move 2 2147483647,-2147483648"}));
    // Running again finds the queue empty and no quit posted.
    EXPECT_EQ(screen.RunUntilIdle(), 0);
    EXPECT_FALSE(screen.HasQuit());
}

TEST(WndTest, MessageParametersKeepTheirValues)
{
    const CPoint aPoints[] = {{0, 0}, {-1, -1}, {65536, -65537}, {2147483647, -2147483647 - 1}};
    for (CPoint pt : aPoints)
        EXPECT_EQ(PointFromLParam(PointToLParam(pt)), pt) << pt.x << "," << pt.y;
    // The repeat count 3 sits in the low bits, and KF_REPEAT's 0x4000 is shifted up 16 bits to
    // 0x40000000.
    EXPECT_EQ(KeyToLParam(3, KF_REPEAT), 0x40000003);
}

// RunFrames advances the clock to each next deadline and counts one frame per tick. RunUntilIdle
// moves no time, so it finds nothing to do while only timers are set.
TEST(WndTest, TimersTickWithTheirIdentifiersInDeadlineOrder)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.m_log.clear();
    EXPECT_EQ(wnd.SetTimer(7, 10), 7u);
    EXPECT_EQ(wnd.SetTimer(9, 25), 9u);
    EXPECT_EQ(screen.RunUntilIdle(), 0); // no time passes
    EXPECT_EQ(screen.RunFrames(7), 7);
    // Deadlines 10, 20, 25, 30, 40, 50 and 50: at a tie the older timer goes first.
    EXPECT_EQ(wnd.m_log, CLog({"timer 7", "timer 7", "timer 9", "timer 7", "timer 7", "timer 7", "timer 9"}));
    // After seven ticks the clock sits at the last deadline, 50.
    EXPECT_EQ(screen.Now(), 50u);
}

TEST(WndTest, TimerZeroIsAnIdentifierLikeAnyOther)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.m_log.clear();
    // The identifier returned for 0 is the one KillTimer takes. Once that timer is gone, RunFrames
    // finds nothing to wait for and returns 0.
    UINT_PTR nId = wnd.SetTimer(0, 5);
    EXPECT_EQ(screen.RunFrames(2), 2);
    EXPECT_EQ(wnd.m_log, CLog({"timer 0", "timer 0"}));
    EXPECT_TRUE(wnd.KillTimer(nId));
    EXPECT_EQ(screen.RunFrames(1), 0);
}

// A key posted before a frame is handled before the tick due in that frame. RunFrames(1) still
// returns 1, because it counts frames, not messages.
TEST(WndTest, InputGoesBeforeADueTick)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.m_log.clear();
    wnd.SetTimer(1, 5);
    screen.PostKeyDown(VK_SPACE);
    EXPECT_EQ(screen.RunFrames(1), 1);
    screen.PostKeyDown(VK_DOWN);
    EXPECT_EQ(screen.RunFrames(1), 1);
    EXPECT_EQ(wnd.m_log, CLog({"key 32 1 0", "timer 1", "key 40 1 0", "timer 1"}));
}

TEST(WndTest, KillTimerStopsTheTicks)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.SetTimer(3, 5);
    EXPECT_EQ(screen.RunFrames(2), 2);
    // A kill succeeds only once. With no timer left, RunFrames runs no frame, and the tick count
    // stays at 2.
    EXPECT_TRUE(wnd.KillTimer(3));
    EXPECT_FALSE(wnd.KillTimer(3));
    EXPECT_EQ(screen.RunFrames(5), 0);
    EXPECT_EQ(wnd.m_nTicks, 2);
    EXPECT_EQ(wnd.SetTimer(3, 5), 3u); // and it can start again
    EXPECT_EQ(screen.RunFrames(1), 1);
}

// Setting identifier 1 again replaces its period of 100 with 4. The three ticks fall at 4, 8 and
// 12, which leaves Now at 12.
TEST(WndTest, SetTimerAgainRestartsIt)
{
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.SetTimer(1, 100);
    wnd.SetTimer(1, 4);
    EXPECT_EQ(screen.RunFrames(3), 3);
    EXPECT_EQ(screen.Now(), 12u);
}

// The close is handled before the timer's first deadline, so no tick is logged. The key posted
// after the close is never delivered, and Run returns 0. Later frames find no window and no timer:
// RunFrames returns 0 and the log still ends with "destroy".
TEST(WndTest, CloseDestroysTheMainWindowAndEndsTheLoop)
{
    CHeadlessScreen screen(320, 200);
    CProbeApp app;
    ASSERT_TRUE(app.InitInstance());
    app.m_wnd.SetTimer(1, 5);
    screen.PostMouseMove(0, 1, 2);
    screen.PostClose();
    screen.PostKeyDown('R'); // waits for a window that is gone by then
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_wnd.m_log, CLog({"create 320x200 Vexlor", "move 0 1,2", "close", "destroy"}));
    EXPECT_EQ(app.m_wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(screen.TopWindow(), nullptr);
    EXPECT_EQ(screen.RunFrames(3), 0);
    EXPECT_EQ(app.m_wnd.m_log.back(), "destroy");
}

// Escape closes and destroys the window inside the key handler. None of the ten requested frames
// runs after it, the quit is posted, and the exit code is 0.
TEST(WndTest, EscapeFromAKeyHandlerEndsTheProgramBeforeTheNextTick)
{
    CHeadlessScreen screen(320, 200);
    CProbeApp app;
    ASSERT_TRUE(app.InitInstance());
    app.m_wnd.SetTimer(1, 5);
    EXPECT_EQ(screen.RunFrames(2), 2);
    screen.PostKeyDown(VK_ESCAPE);
    EXPECT_EQ(screen.RunFrames(10), 0);
    EXPECT_TRUE(screen.HasQuit());
    EXPECT_EQ(screen.ExitCode(), 0);
    EXPECT_EQ(app.m_wnd.m_log, CLog({"create 320x200 Vexlor", "timer 1", "timer 1", "key 27 1 0", "close", "destroy"}));
}

// The third tick closes the window. Only 3 of the 10 requested frames run, and no tick follows the
// close.
TEST(WndTest, ClosingFromATickStopsTheTicks)
{
    CHeadlessScreen screen(320, 200);
    CProbeApp app;
    ASSERT_TRUE(app.InitInstance());
    app.m_wnd.m_nCloseAfterTicks = 3;
    app.m_wnd.SetTimer(1, 5);
    EXPECT_EQ(screen.RunFrames(10), 3);
    EXPECT_TRUE(screen.HasQuit());
    EXPECT_EQ(app.m_wnd.m_nTicks, 3);
}

// RunWinApp finds the CProbeApp constructed just above without being handed it. It runs
// InitInstance, then Run. Once the main window is destroyed, Run returns 0.
TEST(WndTest, RunWinAppRunsInitInstanceThenTheLoop)
{
    CHeadlessScreen screen(64, 32);
    CProbeApp app;
    // The headless loop has nothing to wait for: Run comes back with -1.
    EXPECT_EQ(RunWinApp(), -1);
    EXPECT_EQ(app.m_wnd.m_log, CLog({"create 64x32 Vexlor"}));
    app.m_wnd.DestroyWindow();
    EXPECT_EQ(app.Run(), 0);
}

// Without a backend, InitInstance fails to make the window, and RunWinApp returns 1 with the error
// text naming the missing backend.
TEST(WndTest, RunWinAppFailsWhenTheWindowCannotBeMade)
{
    CProbeApp app; // no backend: no window
    EXPECT_EQ(RunWinApp(), 1);
    EXPECT_STREQ(GetLastWndError(), "no window backend is installed");
}

// Deleting the object destroys its window. The pending key and the timer then have nowhere to go,
// so no frame runs.
TEST(WndTest, DeletingAWindowObjectDestroysItsWindow)
{
    CHeadlessScreen screen(64, 32);
    auto pWnd = std::make_unique<CProbeWnd>();
    ASSERT_TRUE(pWnd->Create());
    pWnd->SetTimer(1, 5);
    screen.PostKeyDown('1');
    pWnd.reset();
    EXPECT_EQ(screen.TopWindow(), nullptr);
    EXPECT_EQ(screen.RunFrames(2), 0);
}

// ShowWindow with UpdateWindow presents once. The key '2' is handled without drawing and adds no
// present. Each of the three drawing ticks adds one, giving 4.
TEST(WndTest, EachHandlerThatDrawsIsPresentedOnce)
{
    CHeadlessScreen screen(64, 32);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.ShowWindow(SW_SHOW);
    wnd.UpdateWindow();
    EXPECT_EQ(screen.PresentCount(), 1);
    wnd.m_bDrawOnTick = true;
    wnd.SetTimer(1, 5);
    screen.PostKeyDown('2'); // draws nothing
    EXPECT_EQ(screen.RunFrames(3), 3);
    EXPECT_EQ(screen.PresentCount(), 4);
}

TEST(WndTest, ClassesAreNamedOnceAndPaintTheirBackground)
{
    CWinApp app;
    const uint32_t aDisc32[32 * 32] = {0xFFFFFFFFu};
    // Only the 32-pixel image is given, so the icon holds one image of size 32. With both images
    // null, CreateIcon returns null.
    HICON hIcon = app.CreateIcon(aDisc32, nullptr);
    ASSERT_NE(hIcon, nullptr);
    ASSERT_EQ(hIcon->m_images.size(), 1u);
    EXPECT_EQ(hIcon->Largest()->nSize, 32);
    EXPECT_EQ(hIcon->Largest()->argb[0], 0xFFFFFFFFu);
    EXPECT_EQ(app.CreateIcon(nullptr, nullptr), nullptr);

    // The standard cursor handle is the identifier itself.
    HCURSOR hCross = app.LoadStandardCursor(IDC_CROSS);
    EXPECT_EQ(hCross, IDC_CROSS);
    // COLOR_MENU + 1 is the usual way to name a system colour as the class background. The same
    // arguments give the same name, and another background gives another name.
    LPCTSTR lpszMenu = RegisterWndClass(0, hCross, COLOR_MENU + 1, hIcon);
    EXPECT_STREQ(RegisterWndClass(0, hCross, COLOR_MENU + 1, hIcon), lpszMenu);
    EXPECT_STRNE(RegisterWndClass(0, hCross, 0, hIcon), lpszMenu);

    CHeadlessScreen screen(64, 32);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, lpszMenu, "Vexlor", WS_POPUP, 0, 0, 8, 4));
    EXPECT_EQ(screen.TopWindow()->m_hIcon, hIcon);
    ASSERT_NE(screen.Screen(), nullptr);
    // The new window's pixels are filled with the class background, from the corner pixel to the
    // last pixel at 7,3.
    EXPECT_EQ(screen.Screen()->PixelAt(0, 0), PixelFromColor(GetSysColor(COLOR_MENU)));
    EXPECT_EQ(screen.Screen()->PixelAt(7, 3), PixelFromColor(GetSysColor(COLOR_MENU)));
}

// A 6x4 frame is composed in memory: black, with a 2x2 orange block covering x 2..3 and y 1..2,
// and RGB(255,128,0) reads back as 0xFF8000. It is copied to the window in one BitBlt, and
// ReleaseDC returns 1.
TEST(WndTest, TheWindowDcWritesTheWindowsPixels)
{
    CHeadlessScreen screen(64, 32);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create(6, 4));
    CDC* pWindowDC = wnd.GetWindowDC();
    ASSERT_NE(pWindowDC, nullptr);

    // A frame composed off screen and copied in one block, as the viewer does.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(pWindowDC, 6, 4));
    CDC memDC;
    ASSERT_TRUE(memDC.CreateCompatibleDC(pWindowDC));
    memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(CRect(0, 0, 6, 4), RGB(0, 0, 0));
    memDC.FillSolidRect(CRect(2, 1, 4, 3), RGB(255, 128, 0));
    EXPECT_TRUE(pWindowDC->BitBlt(0, 0, 6, 4, &memDC, 0, 0, SRCCOPY));
    memDC.DeleteDC();
    EXPECT_EQ(wnd.ReleaseDC(pWindowDC), 1);

    const CBitmap* pScreen = screen.Screen();
    ASSERT_NE(pScreen, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pScreen->PixelAt(x, y), x >= 2 && x < 4 && y >= 1 && y < 3 ? 0xFF8000u : 0u) << x << "," << y;

    // Once the window is gone its DC draws nowhere.
    wnd.DestroyWindow();
    pWindowDC->FillSolidRect(CRect(0, 0, 6, 4), RGB(255, 255, 255));
    // After DestroyWindow, GetWindowDC returns null.
    EXPECT_EQ(wnd.GetWindowDC(), nullptr);
}

// A desktop whose clock the test moves: waiting takes it to the deadline,
// and the test adds the time a slow frame would take. It counts the windows
// it holds, and is installed while it lives.
class CSlowDesktop : public CWndBackend
{
public:
    // The clock NowMs reports. Only WaitInput and the test move it, and WaitInput never moves it
    // backwards.
    uint64_t m_nNow = 0;
    // Native windows created minus those destroyed, so a test can see that a destroy reached this
    // desktop.
    int m_nWindows = 0;

    // The desktop is installed while the object lives, so its scope bounds the time the framework
    // uses it.
    CSlowDesktop() { InstallWndBackend(this); }
    ~CSlowDesktop() override { RemoveWndBackend(this); }

    // Showing and presenting do nothing, and no pixels are kept, so only timing and window
    // bookkeeping can be observed.
    class CWindow : public CNativeWindow
    {
    public:
        using CNativeWindow::CNativeWindow;
        void Show(bool) override {}
        void Present() override {}
    };

    // Every metric index reads 100.
    int GetSystemMetrics(int) override { return 100; }
    CNativeWindow* CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR, HICON) override
    {
        ++m_nWindows;
        return new CWindow(pOwner, cs);
    }
    void DestroyNativeWindow(CNativeWindow* pWindow) override
    {
        --m_nWindows;
        delete pWindow;
    }
    uint64_t NowMs() override { return m_nNow; }
    // Never delivers a message. With a deadline ahead, it jumps the clock to that deadline so the
    // next pump finds the timer due.
    bool WaitInput(MSG*, bool bDeadline, uint64_t nDeadlineMs) override
    {
        if (bDeadline && nDeadlineMs > m_nNow)
            m_nNow = nDeadlineMs;
        return false;
    }
};

// A desktop that keeps the room for its windows' pixels itself, as one
// whose windows' pixels are memory it reads from, and counts how often it
// hears that they are about to be drawn in (each drawing through the
// window's DC, not the mere asking for the DC).
class CRoomDesktop : public CSlowDesktop
{
public:
    // Records each size it is asked for, and fills the room with 0x123456 before returning it. The
    // test can then see the framework paint the background over that fill.
    class CRoomWindow : public CWindow
    {
    public:
        using CWindow::CWindow;
        std::vector<uint32_t> m_room;
        std::vector<std::string> m_asked;
        int m_nBeforeDraw = 0;
        uint32_t* PixelRoomFor(int nWidth, int nHeight) override
        {
            m_asked.push_back(std::to_string(nWidth) + "x" + std::to_string(nHeight));
            // The cast to size_t comes before the multiply, so the product is taken in size_t
            // rather than in int.
            m_room.assign(static_cast<size_t>(nWidth) * nHeight, 0x123456u);
            return m_room.data();
        }
        void BeforeDraw() override { ++m_nBeforeDraw; }
    };
    // The last window made here. Destruction still goes through the inherited DestroyNativeWindow,
    // which deletes it.
    CRoomWindow* m_pWindow = nullptr;

    // This counts windows as the base does, so m_nWindows stays meaningful for this desktop too.
    CNativeWindow* CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR, HICON) override
    {
        ++m_nWindows;
        m_pWindow = new CRoomWindow(pOwner, cs);
        return m_pWindow;
    }
};

// Asking for the DC does not call BeforeDraw; filling through it does. After WM_SIZE the framework
// asks for room at the new size and paints its background there again. The first pixel is back to
// 0, and the corner drawn last at 7,4 is green.
TEST(WndTest, TheWindowsPixelsLiveInRoomItsDesktopKeeps)
{
    CRoomDesktop desktop;
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create(6, 4));
    CRoomDesktop::CRoomWindow& window = *desktop.m_pWindow;
    EXPECT_EQ(window.m_asked, std::vector<std::string>({"6x4"}));
    // The class's background, black, fills the room.
    EXPECT_EQ(window.m_room, std::vector<uint32_t>(6 * 4, 0u));

    CDC* pWindowDC = wnd.GetWindowDC();
    ASSERT_NE(pWindowDC, nullptr);
    EXPECT_EQ(window.m_nBeforeDraw, 0);
    pWindowDC->FillSolidRect(CRect(0, 0, 1, 1), RGB(255, 0, 0));
    const int nTold = window.m_nBeforeDraw;
    EXPECT_GE(nTold, 1);
    wnd.ReleaseDC(pWindowDC);
    EXPECT_EQ(window.m_room[0], 0xFF0000u);

    // A new size: new room, drawn into from then on.
    wnd.SendMessage(WM_SIZE, 0, PointToLParam(CPoint(8, 5)));
    EXPECT_EQ(window.m_asked, std::vector<std::string>({"6x4", "8x5"}));
    ASSERT_EQ(window.m_room.size(), 8u * 5u);
    pWindowDC = wnd.GetWindowDC();
    pWindowDC->FillSolidRect(CRect(7, 4, 8, 5), RGB(0, 255, 0));
    EXPECT_GT(window.m_nBeforeDraw, nTold);
    wnd.ReleaseDC(pWindowDC);
    EXPECT_EQ(window.m_room.back(), 0x00FF00u);
    EXPECT_EQ(window.m_room.front(), 0u);
}

// The timer is due at 5 but the clock reads 23. The first pump ticks once at 23 instead of
// catching up the missed ticks. The period then restarts from there: 23 + 5 = 28, then 28 + 5 =
// 33.
TEST(WndTest, ALateTimerTicksOnceAndStartsItsPeriodAfresh)
{
    CSlowDesktop desktop;
    {
        CProbeWnd wnd;
        ASSERT_TRUE(wnd.Create());
        wnd.m_log.clear();
        wnd.SetTimer(5, 5);   // due at 5
        desktop.m_nNow += 23; // a slow frame: the ticks of 5, 10, 15 and 20 are missed
        std::vector<uint64_t> aTickTimes;
        MSG msg;
        for (int i = 0; i < 3; ++i) {
            // Each pump either hands over a due tick or waits through WaitInput, which moves the
            // clock to the next deadline.
            ASSERT_EQ(PumpMessage(&msg), EPumpResult::Handled);
            EXPECT_EQ(msg.message, WM_TIMER);
            EXPECT_EQ(msg.wParam, 5u);
            aTickTimes.push_back(desktop.m_nNow);
        }
        EXPECT_EQ(aTickTimes, std::vector<uint64_t>({23, 28, 33}));
        EXPECT_EQ(wnd.m_log, CLog({"timer 5", "timer 5", "timer 5"}));
    }
}

// Each screen destroys the windows made on it when it ends, whichever of
// two screens ends first, and the one left runs on alone.
TEST(WndTest, ScreensThatEndInAnyOrderEachDestroyTheirOwnWindows)
{
    for (bool bFirstEndsFirst : {true, false}) {
        SCOPED_TRACE(bFirstEndsFirst ? "first screen ends first" : "second screen ends first");
        CProbeWnd wndFirst;
        CProbeWnd wndSecond;
        // Each screen is installed as it is made. Each window is created while its own screen is
        // the newest, and it belongs to that screen.
        auto pFirst = std::make_unique<CHeadlessScreen>(100, 80);
        ASSERT_TRUE(wndFirst.Create());
        auto pSecond = std::make_unique<CHeadlessScreen>(200, 160);
        ASSERT_TRUE(wndSecond.Create());
        CProbeWnd& wndEnding = bFirstEndsFirst ? wndFirst : wndSecond;
        CProbeWnd& wndLeft = bFirstEndsFirst ? wndSecond : wndFirst;
        std::unique_ptr<CHeadlessScreen>& pEnding = bFirstEndsFirst ? pFirst : pSecond;
        std::unique_ptr<CHeadlessScreen>& pLeft = bFirstEndsFirst ? pSecond : pFirst;

        pEnding.reset();
        EXPECT_EQ(wndEnding.GetSafeHwnd(), nullptr);
        EXPECT_EQ(wndEnding.m_log.back(), "destroy");
        ASSERT_NE(wndLeft.GetSafeHwnd(), nullptr);
        EXPECT_EQ(pLeft->TopWindow(), wndLeft.GetSafeHwnd());
        // Once one screen ends, the installed backend is the screen that is left.
        EXPECT_EQ(GetWndBackend(), pLeft.get());
        pLeft->PostKeyDown('L');
        EXPECT_EQ(pLeft->RunUntilIdle(), 1);
        EXPECT_EQ(wndLeft.m_log.back(), "key 76 1 0");

        pLeft.reset();
        EXPECT_EQ(wndLeft.GetSafeHwnd(), nullptr);
        // With both screens gone there is no backend, and the metrics fall back to 0.
        EXPECT_EQ(GetWndBackend(), nullptr);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    }
}

// A window goes back to the backend that made it, even when that one is no
// longer installed: nothing of it is left behind.
TEST(WndTest, AWindowIsDestroyedByTheBackendThatMadeItWhenNoneIsInstalled)
{
    CSlowDesktop desktop;
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    // Removing the desktop leaves its window alive and counted.
    RemoveWndBackend(&desktop);
    EXPECT_EQ(GetWndBackend(), nullptr);
    EXPECT_EQ(desktop.m_nWindows, 1);
    // Destruction still reaches the desktop that made the window, so its count drops to 0 and
    // OnDestroy runs.
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(desktop.m_nWindows, 0);
    EXPECT_EQ(wnd.m_log.back(), "destroy");
}

} // namespace

// Destroying the main window as the application ends posts a quit; that
// quit belongs to the loop that ended with the application and must not
// end the next loop before its first message.
TEST(WndTest, AQuitPostedAsTheApplicationEndsEndsWithIt)
{
    {
        // The application's scope ends with its main window alive, and that window's destruction
        // posts a quit.
        CHeadlessScreen screen(320, 200);
        CProbeApp app;
        ASSERT_TRUE(app.InitInstance());
    }
    CHeadlessScreen screen(320, 200);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    // The single key is handled and no quit is seen. Without this, the earlier quit would end the
    // new loop before its first message.
    screen.PostKeyDown('E');
    EXPECT_EQ(screen.RunUntilIdle(), 1);
    EXPECT_FALSE(screen.HasQuit());
    EXPECT_EQ(wnd.m_log, CLog({"create 64x48 Vexlor", "key 69 1 0"}));
}
