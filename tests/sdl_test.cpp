// The SDL backend: how keys and mouse state become the framework's codes,
// what a machine without a display hears, and the whole loop on SDL's
// display-less "dummy" video driver with events pushed into SDL's queue.

#include "app/rotation_step.h"
#include "framework/wnd.h"
#include "geometry/matrix5.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_input.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

SDL_Keysym Key(SDL_Scancode nScan, SDL_Keycode nKey, Uint16 nMod = KMOD_NONE)
{
    SDL_Keysym keysym{};
    keysym.scancode = nScan;
    keysym.sym = nKey;
    keysym.mod = nMod;
    return keysym;
}

TEST(SdlInputTest, KeysBecomeVirtualKeyCodes)
{
    struct CCase
    {
        SDL_Keysym keysym;
        UINT nExpected;
    };
    const CCase aCases[] = {
        {Key(SDL_SCANCODE_1, SDLK_1), '1'},
        {Key(SDL_SCANCODE_9, SDLK_9), '9'},
        {Key(SDL_SCANCODE_0, SDLK_0), '0'},
        {Key(SDL_SCANCODE_5, SDLK_LEFTPAREN, KMOD_SHIFT), '5'}, // the digit row whatever it types
        {Key(SDL_SCANCODE_E, SDLK_e), 'E'},
        {Key(SDL_SCANCODE_E, SDLK_e, KMOD_LSHIFT), 'E'},
        {Key(SDL_SCANCODE_R, SDLK_r, KMOD_CAPS), 'R'},
        {Key(SDL_SCANCODE_Q, SDLK_a), 'A'}, // a layout with A where US has Q
        {Key(SDL_SCANCODE_T, 0x0435), 'T'}, // a layout without Latin letters
        {Key(SDL_SCANCODE_A, SDLK_a), 'A'},
        {Key(SDL_SCANCODE_Z, SDLK_z), 'Z'},
        {Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), VK_ESCAPE},
        {Key(SDL_SCANCODE_SPACE, SDLK_SPACE), VK_SPACE},
        {Key(SDL_SCANCODE_UP, SDLK_UP), VK_UP},
        {Key(SDL_SCANCODE_DOWN, SDLK_DOWN), VK_DOWN},
        {Key(SDL_SCANCODE_INSERT, SDLK_INSERT), VK_INSERT},
        {Key(SDL_SCANCODE_KP_0, SDLK_KP_0), VK_NUMPAD0},
        {Key(SDL_SCANCODE_KP_1, SDLK_KP_1), VK_NUMPAD0 + 1},
        {Key(SDL_SCANCODE_KP_9, SDLK_KP_9), VK_NUMPAD0 + 9},
        {Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), 0},
        {Key(SDL_SCANCODE_HOME, SDLK_HOME), VK_HOME},
        {Key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), VK_PRIOR},
        {Key(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), VK_NEXT},
        {Key(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN), VK_SNAPSHOT},
        {Key(SDL_SCANCODE_F1, SDLK_F1), VK_F1},
        {Key(SDL_SCANCODE_F12, SDLK_F12), VK_F12},
        {Key(SDL_SCANCODE_F2, SDLK_F2), 0},
        {Key(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET), VK_OEM_4},
        {Key(SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET), VK_OEM_6},
        {Key(SDL_SCANCODE_LEFTBRACKET, 0xFC), VK_OEM_4}, // a layout with a letter there: by its place
        {Key(SDL_SCANCODE_SLASH, SDLK_SLASH), VK_OEM_2},
        {Key(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), VK_DIVIDE},
        {Key(SDL_SCANCODE_RETURN, SDLK_RETURN), VK_RETURN},
        {Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), VK_RETURN},
        {Key(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE), 0},
        {Key(SDL_SCANCODE_MINUS, SDLK_MINUS), VK_OEM_MINUS},
        {Key(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), VK_OEM_MINUS},
        {Key(SDL_SCANCODE_EQUALS, SDLK_EQUALS), VK_OEM_PLUS},
        {Key(SDL_SCANCODE_EQUALS, SDLK_PLUS, KMOD_SHIFT), VK_OEM_PLUS},
        {Key(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), VK_OEM_PLUS},
    };
    for (const CCase& c : aCases)
        EXPECT_EQ(VirtualKeyFromSdl(c.keysym), c.nExpected)
            << SDL_GetScancodeName(c.keysym.scancode) << " / " << c.keysym.sym;
}

// What a key types comes as a character for the find line: printable
// ASCII, one a message.
TEST(SdlInputTest, TypedTextBecomesCharacters)
{
    EXPECT_EQ(CharacterFromSdlText("a"), static_cast<UINT>('a'));
    EXPECT_EQ(CharacterFromSdlText("/"), static_cast<UINT>('/'));
    EXPECT_EQ(CharacterFromSdlText(" "), static_cast<UINT>(' '));
    EXPECT_EQ(CharacterFromSdlText(""), 0u);
    EXPECT_EQ(CharacterFromSdlText("ab"), 0u);
    EXPECT_EQ(CharacterFromSdlText("\xc3\xbc"), 0u); // u with diaeresis
    EXPECT_EQ(CharacterFromSdlText("\x7f"), 0u);
}

TEST(SdlInputTest, ButtonsAndShiftBecomeKeyStateBits)
{
    struct CCase
    {
        Uint32 nButtons;
        Uint16 nMod;
        UINT nExpected;
    };
    const CCase aCases[] = {
        {0, KMOD_NONE, 0},
        {SDL_BUTTON_LMASK, KMOD_NONE, MK_LBUTTON},
        {SDL_BUTTON_RMASK, KMOD_NONE, MK_RBUTTON},
        {SDL_BUTTON_MMASK, KMOD_CTRL, 0},
        {0, KMOD_LSHIFT, MK_SHIFT},
        {0, KMOD_RSHIFT | KMOD_NUM, MK_SHIFT},
        {SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, KMOD_SHIFT, MK_LBUTTON | MK_RBUTTON | MK_SHIFT},
    };
    for (const CCase& c : aCases)
        EXPECT_EQ(MouseFlagsFromSdl(c.nButtons, c.nMod), c.nExpected) << c.nButtons << " " << c.nMod;
}

// Chooses SDL's video driver for one test.
class CVideoDriver
{
public:
    explicit CVideoDriver(const char* pszName) { setenv("SDL_VIDEODRIVER", pszName, 1); }
    ~CVideoDriver() { unsetenv("SDL_VIDEODRIVER"); }
};

TEST(SdlBackendTest, NoDisplayFailsCreationWithAReason)
{
    CVideoDriver driver("no-such-display");
    CSdlDesktop desktop;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    CWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, RegisterWndClass(0, IDC_CROSS, 0, nullptr), "Vexlor", WS_POPUP, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    std::string strError = GetLastWndError();
    EXPECT_EQ(strError.rfind("cannot open a display: ", 0), 0u) << strError;
    EXPECT_GT(strError.size(), std::string("cannot open a display: ").size());
}

// The height and the width of one screen must come from one attempt: a
// display that failed once is not tried again while the desktop lives,
// even when a driver that works has become available since.
TEST(SdlBackendTest, ADisplayThatFailedStaysFailedForTheDesktop)
{
    CSdlDesktop desktop;
    {
        CVideoDriver driver("no-such-display");
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 0);
    }
    CVideoDriver driver("dummy");
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 0);
    CWnd wnd;
    for (int nTry = 0; nTry < 2; ++nTry) {
        EXPECT_FALSE(wnd.CreateEx(0, RegisterWndClass(0, IDC_CROSS, 0, nullptr), "Vexlor", WS_POPUP, 0, 0, 64, 48));
        std::string strError = GetLastWndError();
        EXPECT_EQ(strError.rfind("cannot open a display: ", 0), 0u) << strError;
        EXPECT_NE(strError.find("no-such-display"), std::string::npos) << strError;
    }
}

// Hides an environment variable for one test.
class CUnsetEnv
{
public:
    explicit CUnsetEnv(const char* pszName) : m_strName(pszName)
    {
        const char* pszValue = getenv(pszName);
        m_bWasSet = pszValue != nullptr;
        if (m_bWasSet)
            m_strValue = pszValue;
        unsetenv(pszName);
    }
    ~CUnsetEnv()
    {
        if (m_bWasSet)
            setenv(m_strName.c_str(), m_strValue.c_str(), 1);
    }

private:
    std::string m_strName;
    std::string m_strValue;
    bool m_bWasSet;
};

TEST(SdlBackendTest, WithoutADisplayTheViewerNeverRunsUnseen)
{
    CUnsetEnv display("DISPLAY");
    CUnsetEnv wayland("WAYLAND_DISPLAY");
    CUnsetEnv driver("SDL_VIDEODRIVER");
    CSdlDesktop desktop;
    CWnd wnd;
    if (wnd.CreateEx(0, RegisterWndClass(0, IDC_CROSS, 0, nullptr), "Vexlor", WS_POPUP, 0, 0, 64, 48)) {
        // A console display (KMS) can still be reached here; never a driver that shows nothing.
        std::string strDriver = SDL_GetCurrentVideoDriver();
        EXPECT_NE(strDriver, "offscreen");
        EXPECT_NE(strDriver, "dummy");
    } else {
        std::string strError = GetLastWndError();
        EXPECT_EQ(strError.rfind("cannot open a display: ", 0), 0u) << strError;
    }
}

class CSdlProbeWnd : public CWnd
{
public:
    std::vector<std::string> m_log;
    int m_nTicks = 0;

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        ++m_nTicks;
        m_log.push_back("timer " + std::to_string(nIDEvent));
        if (m_nTicks == 3)
            SendMessage(WM_CLOSE);
        CWnd::OnTimer(nIDEvent);
    }
    void OnMouseMove(UINT nFlags, CPoint point) override
    {
        m_log.push_back("move " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," +
                        std::to_string(point.y));
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        m_log.push_back("key " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " + std::to_string(nFlags));
    }
    void OnClose() override
    {
        m_log.push_back("close");
        CWnd::OnClose();
    }
    void OnDestroy() override { m_log.push_back("destroy"); }
};

class CSdlProbeApp : public CWinApp
{
public:
    CSdlProbeWnd m_wnd;

    bool InitInstance() override
    {
        m_pMainWnd = &m_wnd;
        LPCTSTR lpszClass = RegisterWndClass(0, LoadStandardCursor(IDC_CROSS), COLOR_MENU + 1, nullptr);
        if (!m_wnd.CreateEx(0, lpszClass, "Vexlor", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN)))
            return false;
        m_wnd.ShowWindow(SW_SHOW);
        m_wnd.UpdateWindow();
        return true;
    }
};

void PushKey(SDL_Scancode nScan, SDL_Keycode nKey, bool bRepeat)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = bRepeat ? 1 : 0;
    event.key.keysym = Key(nScan, nKey);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushMotion(Uint32 nButtons, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = nButtons;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(SdlBackendTest, InputBecomesMessagesAndTheSessionsQuitClosesTheWindow)
{
    CVideoDriver driver("dummy");
    CSdlDesktop desktop;
    CSdlProbeApp app;
    ASSERT_TRUE(app.InitInstance()) << GetLastWndError();
    CRect rc;
    app.m_wnd.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), GetSystemMetrics(SM_CXSCREEN));
    PushKey(SDL_SCANCODE_E, SDLK_e, false);
    PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    PushKey(SDL_SCANCODE_F2, SDLK_F2, false); // no code: no message
    PushMotion(SDL_BUTTON_RMASK, 12, 34);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_wnd.m_log,
              std::vector<std::string>({"key 69 1 0", "key 40 1 16384", "move 2 12,34", "close", "destroy"}));
}

TEST(SdlBackendTest, TimerTicksComeFromTheEventLoopUntilTheWindowCloses)
{
    CVideoDriver driver("dummy");
    CSdlDesktop desktop;
    CSdlProbeApp app;
    ASSERT_TRUE(app.InitInstance()) << GetLastWndError();
    app.m_wnd.SetTimer(0, 1);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_wnd.m_nTicks, 3);
    EXPECT_EQ(app.m_wnd.m_log, std::vector<std::string>({"timer 0", "timer 0", "timer 0", "close", "destroy"}));
}

// SIGTERM, SIGINT and SIGHUP ask the program to end: the window closes as
// for Escape and the loop ends with 0; a second one of the kind would end
// the program at once; once the desktop ends the signals are as before.
TEST(SdlBackendTest, SignalsThatAskToEndCloseTheWindow)
{
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(nSignal));
        struct sigaction before;
        sigaction(nSignal, nullptr, &before);
        {
            CVideoDriver driver("dummy");
            CSdlDesktop desktop;
            CSdlProbeApp app;
            ASSERT_TRUE(app.InitInstance()) << GetLastWndError();
            PushKey(SDL_SCANCODE_E, SDLK_e, false);
            std::raise(nSignal);
            struct sigaction now;
            sigaction(nSignal, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL);
            EXPECT_EQ(app.Run(), 0);
            EXPECT_EQ(app.m_wnd.m_log, std::vector<std::string>({"close", "destroy"}));
        }
        struct sigaction after;
        sigaction(nSignal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

// A program that has not closed a second after such a signal (a frame or
// the X server taking seconds) ends as the signal would have ended it.
TEST(SdlBackendTest, AProgramStillRunningASecondAfterTheSignalEndsByIt)
{
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(nSignal));
        EXPECT_EXIT(
            {
                CVideoDriver driver("dummy");
                CSdlDesktop desktop;
                CSdlProbeApp app;
                if (!app.InitInstance())
                    _exit(3);
                std::raise(nSignal);
                // Busy far beyond the second, never reaching the loop.
                for (int i = 0; i < 10; ++i)
                    sleep(1);
                _exit(0);
            },
            testing::KilledBySignal(nSignal), "");
    }
}

// The one SDL window there is (SDL numbers its windows from 1).
SDL_Window* OnlySdlWindow()
{
    for (Uint32 nId = 1; nId < 64; ++nId)
        if (SDL_Window* pWindow = SDL_GetWindowFromID(nId))
            return pWindow;
    return nullptr;
}

// The surface's pixels read back as 0x00RRGGBB, whatever its own format.
std::vector<uint32_t> SurfacePixels(SDL_Window* pWindow)
{
    SDL_Surface* pSurface = SDL_GetWindowSurface(pWindow);
    if (pSurface == nullptr)
        return {};
    std::vector<uint32_t> aShown(static_cast<size_t>(pSurface->w) * pSurface->h);
    if (SDL_ConvertPixels(pSurface->w, pSurface->h, pSurface->format->format, pSurface->pixels, pSurface->pitch,
                          SDL_PIXELFORMAT_RGB888, aShown.data(), pSurface->w * 4) != 0)
        return {};
    return aShown;
}

// A present after a frame that changed part of the window copies only the
// drawn tiles of what changed and hands the desktop a rectangle per strip of
// rows; after every present the surface must hold exactly the window's
// pixels: turning frames, figures replacing one another, an empty frame.
TEST(SdlBackendTest, AfterEveryFrameTheSurfaceHoldsExactlyTheWindowsPixels)
{
    CVideoDriver driver("dummy");
    CSdlDesktop desktop;
    CWnd wnd;
    const int nWidth = 301, nHeight = 203; // tiles of 8 columns, the last one 5
    ASSERT_TRUE(wnd.CreateEx(0, RegisterWndClass(0, IDC_CROSS, 0, nullptr), "Vexlor", WS_POPUP, 0, 0, nWidth, nHeight))
        << GetLastWndError();
    SDL_Window* pWindow = OnlySdlWindow();
    ASSERT_NE(pWindow, nullptr);
    SDL_Surface* pSurface = SDL_GetWindowSurface(pWindow);
    ASSERT_NE(pSurface, nullptr) << SDL_GetError();
    // The format whose presents copy tile by tile.
    ASSERT_EQ(pSurface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));

    CFigureList figures;
    theCamera = CCamera();
    theCamera.SetCenter(nWidth, nHeight);
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, 0.0666, 0.05, 0.004, mRotX, mRotY, mRotZW);
    theCamera.Recompute();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight));
    const CRect rcClient(0, 0, nWidth, nHeight);
    for (int nFrame = 0; nFrame < 13; ++nFrame) {
        // Four frames of each of three figures, then an empty one.
        figures.m_nCurrent = nFrame < 4 ? 4 : nFrame < 8 ? 0 : 8;
        CDC* pDC = wnd.GetWindowDC();
        DrawFrame(pDC, bitmap, rcClient, nFrame < 12 ? &figures : nullptr);
        const CBitmap& window = *pDC->GetTargetBitmap();
        wnd.ReleaseDC(pDC);
        wnd.UpdateWindow();
        const std::vector<uint32_t> aShown = SurfacePixels(pWindow);
        ASSERT_EQ(aShown.size(), static_cast<size_t>(nWidth) * nHeight) << SDL_GetError();
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                ASSERT_EQ(aShown[static_cast<size_t>(y) * nWidth + x], window.PixelAt(x, y))
                    << "frame " << nFrame << ", pixel " << x << "," << y;
    }
    theCamera = CCamera();
    wnd.DestroyWindow();
}

TEST(SdlBackendTest, TheWindowSurfaceShowsExactlyTheWindowDcsPixels)
{
    CVideoDriver driver("dummy");
    CSdlDesktop desktop;
    CWnd wnd;
    const int nWidth = 37; // rows of 148 bytes: the surface may pad them
    const int nHeight = 5;
    ASSERT_TRUE(wnd.CreateEx(0, RegisterWndClass(0, IDC_CROSS, 0, nullptr), "Vexlor", WS_POPUP, 0, 0, nWidth, nHeight))
        << GetLastWndError();
    CDC* pDC = wnd.GetWindowDC();
    pDC->FillSolidRect(CRect(0, 0, nWidth, nHeight), RGB(0x12, 0x34, 0x56));
    pDC->FillSolidRect(CRect(3, 1, 30, 4), RGB(0xFE, 0x01, 0x80));
    wnd.ReleaseDC(pDC);
    wnd.UpdateWindow();

    SDL_Window* pWindow = OnlySdlWindow();
    ASSERT_NE(pWindow, nullptr);
    SDL_Surface* pSurface = SDL_GetWindowSurface(pWindow);
    ASSERT_NE(pSurface, nullptr) << SDL_GetError();
    ASSERT_EQ(pSurface->w, nWidth);
    ASSERT_EQ(pSurface->h, nHeight);
    // Read back as 0x00RRGGBB whatever the surface's own format.
    std::vector<uint32_t> aShown(static_cast<size_t>(nWidth) * nHeight);
    ASSERT_EQ(SDL_ConvertPixels(nWidth, nHeight, pSurface->format->format, pSurface->pixels, pSurface->pitch,
                                SDL_PIXELFORMAT_RGB888, aShown.data(), nWidth * 4),
              0)
        << SDL_GetError();
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            bool bInner = x >= 3 && x < 30 && y >= 1 && y < 4;
            EXPECT_EQ(aShown[static_cast<size_t>(y) * nWidth + x], bInner ? 0xFE0180u : 0x123456u) << x << "," << y;
        }
    wnd.DestroyWindow();
}

} // namespace
