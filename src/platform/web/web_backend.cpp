// PLATFORM: web — a browser page, through emscripten's html5 API. The one
//   window is the page's canvas. Once per frame of the browser
//   (requestAnimationFrame) the loop follows the canvas's size, handles the
//   input waiting, takes the 5 ms ticks real time owes without their
//   pictures and then the last one with its picture, which reaches the
//   canvas through putImageData. Keys come from the page's window, the
//   mouse and touches from the canvas. Nothing ever waits, so the page
//   stays responsive.
// LIMITATIONS: one window, on the element with the id "canvas", whose
//   pixels are its size on the page times the device's pixel ratio, at
//   most kMaxCanvasPixels (the browser scales it up beyond); keys held with
//   Ctrl, Alt or Meta stay the browser's (the page copies its link on
//   Ctrl+C), and so do F11, F12, Escape and '/', which the page itself uses
//   (full screen, saving the picture, its chooser); the
//   cursor is the arrow or the cross-hair; the icon is the page's own
//   (vexlor.png); the help and the notes over the picture are the page's
//   to show (Module.vexlorShowHelp); a tab the browser hides takes at most
//   kMaxOwedTicks ticks when it comes back.
// DEPENDENCIES: emscripten (html5.h, EM_JS); a browser with WebAssembly and
//   a 2-D canvas; the page defines Module.canvas and may define
//   Module.vexlorEnded(status), Module.vexlorAddButton(key, label, tip,
//   group, shift), Module.vexlorAddControl(input, effect) and
//   Module.vexlorShowHelp(shown).

#include "platform/web/web_backend.h"

#include "base/verify.h"
#include "framework/wnd.h"
#include "framework/wnd_backend.h"
#include "gfx/pixel_count.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kCanvas = "#canvas";
// The viewer's tick: a frame of the desktop's timer.
constexpr double kTickMs = 5.0;
// After a hidden tab comes back, or a long stall, at most this many owed
// ticks are taken (a second's worth); the rest of the time is let go.
constexpr int kMaxOwedTicks = 200;
// The most pixels the canvas gets: 3840 x 2160, which a frame draws at
// speed; on a larger screen the browser scales the canvas up.
constexpr double kMaxCanvasPixels = 3840.0 * 2160.0;

// The canvas's size in device pixels: its size on the page times the
// device's pixel ratio, scaled down to at most nMaxPixels with its shape
// kept. 0 when the page has no canvas.
EM_JS(int, WebCanvasDevicePixels, (int bHeight, double dMaxPixels), {
    var c = Module['canvas'];
    if (!c)
        return 0;
    var rect = c.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var w = rect.width * ratio;
    var h = rect.height * ratio;
    if (w * h > dMaxPixels) {
        var scale = Math.sqrt(dMaxPixels / (w * h));
        w = Math.floor(w * scale);
        h = Math.floor(h * scale);
    }
    return Math.max(0, Math.round(bHeight ? h : w));
});

EM_JS(int, WebCanvasSetUp, (int nWidth, int nHeight, const char* pszTitle, int bCrossHair), {
    var c = Module['canvas'];
    if (!c)
        return 0;
    c.width = nWidth;
    c.height = nHeight;
    c.style.cursor = bCrossHair ? 'crosshair' : 'default';
    c.style.visibility = 'hidden';
    var title = UTF8ToString(pszTitle);
    if (title)
        document.title = title;
    // alpha: false, as the window has no transparency.
    Module['vexlorContext'] = c.getContext('2d', {alpha : false});
    return Module['vexlorContext'] ? 1 : 0;
});

EM_JS(void, WebCanvasShow, (int bShow), {
    var c = Module['canvas'];
    if (c)
        c.style.visibility = bShow ? 'visible' : 'hidden';
});

// pRgba: nWidth x nHeight pixels as R, G, B, A bytes. The view is made
// anew each time, since growing the memory replaces its buffer. The
// canvas takes the picture's size first (which clears it, so only when it
// changed): until then the browser shows the old picture scaled.
EM_JS(void, WebCanvasPut, (const void* pRgba, int nWidth, int nHeight), {
    var ctx = Module['vexlorContext'];
    if (!ctx)
        return;
    var c = ctx.canvas;
    if (c.width != nWidth || c.height != nHeight) {
        c.width = nWidth;
        c.height = nHeight;
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pRgba, nWidth * nHeight * 4);
    ctx.putImageData(new ImageData(bytes, nWidth, nHeight), 0, 0);
});

EM_JS(void, WebTellEnded, (int nExitCode), {
    if (Module['vexlorEnded'])
        Module['vexlorEnded'](nExitCode);
});

EM_JS(void, WebShowHelp, (int bShown), {
    if (Module['vexlorShowHelp'])
        Module['vexlorShowHelp'](!!bShown);
});

EM_JS(void, WebAddButton,
      (unsigned nVirtKey, int bShift, const char* pszLabel, const char* pszTooltip, const char* pszGroup), {
          if (Module['vexlorAddButton'])
              Module['vexlorAddButton'](nVirtKey, UTF8ToString(pszLabel), UTF8ToString(pszTooltip),
                                        UTF8ToString(pszGroup), !!bShift);
      });

EM_JS(void, WebAddControl, (const char* pszInput, const char* pszEffect), {
    if (Module['vexlorAddControl'])
        Module['vexlorAddControl'](UTF8ToString(pszInput), UTF8ToString(pszEffect));
});

// The virtual-key code of a key: letters by what they type, as the
// desktop's codes are, so E is E on any layout and with Shift or Caps Lock;
// digits by their place on the keyboard, as on layouts where they need
// Shift; the keypad's digits apart. 0 for keys the framework has no name for.
UINT VirtualKeyFromWeb(const char* pszKey, const char* pszCode)
{
    if (std::strlen(pszKey) == 1 && std::isalpha(static_cast<unsigned char>(pszKey[0])))
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(pszKey[0])));
    if (std::strncmp(pszCode, "Digit", 5) == 0 && std::isdigit(static_cast<unsigned char>(pszCode[5])) &&
        pszCode[6] == '\0')
        return static_cast<UINT>(pszCode[5]);
    if (std::strncmp(pszCode, "Numpad", 6) == 0 && std::isdigit(static_cast<unsigned char>(pszCode[6])) &&
        pszCode[7] == '\0')
        return VK_NUMPAD0 + static_cast<UINT>(pszCode[6] - '0');
    // A letter key of a layout whose letters are not Latin: by its place.
    if (std::strncmp(pszCode, "Key", 3) == 0 && pszCode[3] >= 'A' && pszCode[3] <= 'Z' && pszCode[4] == '\0' &&
        static_cast<unsigned char>(pszKey[0]) > 0x7F)
        return static_cast<UINT>(pszCode[3]);
    // The keys with names, by what they are (key) or, for punctuation, by
    // their place on the keyboard (code): what a layout prints on those
    // places varies, and may need Shift or AltGr, which would make them
    // unreachable. Escape, F11 and F12 are the page's (full screen and
    // saving: a page is left by closing it, not by a key); so is '/', which
    // on the page opens its chooser, the page's way to find a figure; Tab
    // moves between the page's buttons, as in any page.
    struct CNamedKey
    {
        const char* pszKey;  // the event's key, or null
        const char* pszCode; // the event's code, or null
        UINT nVirtKey;
    };
    static const CNamedKey kNamed[] = {
        {" ", nullptr, VK_SPACE},
        {"ArrowUp", nullptr, VK_UP},
        {"ArrowDown", nullptr, VK_DOWN},
        {"Insert", nullptr, VK_INSERT},
        {"Home", nullptr, VK_HOME},
        {"Backspace", nullptr, VK_BACK},
        {"F1", nullptr, VK_F1},
        {"PageDown", nullptr, VK_NEXT},
        {"PageUp", nullptr, VK_PRIOR},
        // The eyes' separation of a stereo pair, narrower and wider.
        {nullptr, "Minus", VK_OEM_MINUS},
        {nullptr, "NumpadSubtract", VK_OEM_MINUS},
        {nullptr, "Equal", VK_OEM_PLUS},
        {nullptr, "NumpadAdd", VK_OEM_PLUS},
        // The slice moved one way and the other.
        {nullptr, "Comma", VK_OEM_COMMA},
        {nullptr, "Period", VK_OEM_PERIOD},
        // The depth cap moved nearer and farther.
        {nullptr, "BracketLeft", VK_OEM_4},
        {nullptr, "BracketRight", VK_OEM_6},
    };
    for (const CNamedKey& named : kNamed)
        if ((named.pszKey != nullptr && std::strcmp(pszKey, named.pszKey) == 0) ||
            (named.pszCode != nullptr && std::strcmp(pszCode, named.pszCode) == 0))
            return named.nVirtKey;
    return 0;
}

// Milliseconds spent putting frames on the canvas, for the measurements.
double theWebPresentMs = 0;

class CWebWindow : public CNativeWindow
{
public:
    CWebWindow(CWnd* pOwner, const CREATESTRUCT& cs) : CNativeWindow(pOwner, cs) {}

    ~CWebWindow() override { WebCanvasShow(0); }

    void Show(bool bShow) override { WebCanvasShow(bShow ? 1 : 0); }

    void Present() override
    {
        // Read through the const face: the writable one would count the whole
        // screen as drawn, and every next frame would clear and copy all of it.
        const CBitmap& screen = m_screen;
        const uint32_t* pPixels = screen.Pixels();
        if (pPixels == nullptr)
            return;
        const double dStart = emscripten_get_now();
        const size_t nCount = static_cast<size_t>(CountPixels(m_screen.Width(), m_screen.Height()));
        m_rgba.resize(nCount);
        // 0x00RRGGBB words to the canvas's R, G, B, A bytes: in memory
        // (little-endian) that is the word 0xFFBBGGRR.
        for (size_t i = 0; i < nCount; ++i) {
            const uint32_t n = pPixels[i];
            m_rgba[i] = 0xFF000000u | (n & 0x0000FF00u) | (n >> 16 & 0xFFu) | (n & 0xFFu) << 16;
        }
        WebCanvasPut(m_rgba.data(), m_screen.Width(), m_screen.Height());
        theWebPresentMs += emscripten_get_now() - dStart;
        // The page draws no text over the canvas; its legend is the help.
        const bool bHelp = !m_overlay.strHelp.empty();
        if (bHelp != m_bHelpShown) {
            m_bHelpShown = bHelp;
            WebShowHelp(bHelp ? 1 : 0);
        }
    }

private:
    std::vector<uint32_t> m_rgba;
    bool m_bHelpShown = false;
};

class CWebBackend : public CWndBackend
{
public:
    CWebBackend()
    {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnKeyDown);
        emscripten_set_mousemove_callback(kCanvas, this, false, OnMouseMove);
        // Pressing a button on the canvas selects nothing and drags nothing.
        emscripten_set_mousedown_callback(kCanvas, this, false, OnMouseDown);
        emscripten_set_touchstart_callback(kCanvas, this, false, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, false, OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, false, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, false, OnTouch);
    }

    ~CWebBackend() override
    {
        StopLoop();
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
        emscripten_set_mousemove_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_mousedown_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_touchstart_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, false, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, false, nullptr);
    }

    int GetSystemMetrics(int nIndex) override
    {
        switch (nIndex) {
        case SM_CXSCREEN:
            return WebCanvasDevicePixels(0, kMaxCanvasPixels);
        case SM_CYSCREEN:
            return WebCanvasDevicePixels(1, kMaxCanvasPixels);
        default:
            return 0;
        }
    }

    CNativeWindow* CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR hCursor, HICON) override
    {
        if (m_pWindow != nullptr) {
            SetLastWndError("the page has one canvas, and it shows a window already");
            return nullptr;
        }
        if (!WebCanvasSetUp(cs.cx, cs.cy, cs.lpszName ? cs.lpszName : "", hCursor == IDC_CROSS ? 1 : 0)) {
            SetLastWndError("the page has no canvas to draw on (an element with the id \"canvas\")");
            return nullptr;
        }
        m_pWindow = new CWebWindow(pOwner, cs);
        m_nAskedWidth = cs.cx;
        m_nAskedHeight = cs.cy;
        return m_pWindow;
    }

    void DestroyNativeWindow(CNativeWindow* pWindow) override
    {
        VEXLOR_VERIFY(pWindow->m_pBackend == this, "the page closes only the windows it made");
        CWnd* pOwner = pWindow->m_pOwner;
        m_queue.erase(
            std::remove_if(m_queue.begin(), m_queue.end(), [pOwner](const MSG& msg) { return msg.pWnd == pOwner; }),
            m_queue.end());
        if (pWindow == m_pWindow)
            m_pWindow = nullptr;
        delete pWindow;
    }

    // The clock the framework's timer runs on: it moves only by whole ticks,
    // when the loop takes the ticks real time owes, so the timer gives one
    // tick per browser frame that owes any, and none in between.
    uint64_t NowMs() override { return m_nClockMs; }

    // The page's callbacks have queued the input already; waiting is the
    // page's event loop's business, never ours.
    bool WaitInput(MSG* pMsg, bool, uint64_t) override
    {
        if (m_queue.empty())
            return false;
        *pMsg = m_queue.front();
        m_queue.pop_front();
        return true;
    }

    void StartLoop(void (*pfnUnshownTick)())
    {
        m_pfnUnshownTick = pfnUnshownTick;
        if (s_pLooping != this) {
            s_pLooping = this;
            m_dTickedUpToMs = emscripten_get_now();
            emscripten_request_animation_frame_loop(OnAnimationFrame, this);
        }
    }

    void StopLoop()
    {
        if (s_pLooping == this)
            s_pLooping = nullptr;
    }

    // A point on the canvas in page pixels, turned into canvas pixels.
    void PostPointer(UINT nFlags, long nTargetX, long nTargetY)
    {
        if (m_pWindow == nullptr)
            return;
        double dCssWidth = 0;
        double dCssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &dCssWidth, &dCssHeight);
        const int nWidth = m_pWindow->m_cs.cx;
        const int nHeight = m_pWindow->m_cs.cy;
        const double dScaleX = dCssWidth > 0 ? nWidth / dCssWidth : 1.0;
        const double dScaleY = dCssHeight > 0 ? nHeight / dCssHeight : 1.0;
        const int x = std::clamp(static_cast<int>(std::floor(nTargetX * dScaleX)), 0, nWidth - 1);
        const int y = std::clamp(static_cast<int>(std::floor(nTargetY * dScaleY)), 0, nHeight - 1);
        PostToWindow(WM_MOUSEMOVE, nFlags, PointToLParam(CPoint(x, y)));
    }

    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (m_pWindow != nullptr)
            m_queue.push_back(MSG{m_pWindow->m_pOwner, message, wParam, lParam});
    }

    void DestroyAllWindows()
    {
        if (m_pWindow != nullptr)
            m_pWindow->m_pOwner->DestroyWindow();
    }

    // Frames shown, ticks taken (with or without their pictures), and the
    // milliseconds spent making and showing the frames.
    double m_dFrames = 0;
    double m_dTicks = 0;
    double m_dFrameMs = 0;

private:
    // One frame of the browser: the canvas's size followed, the input
    // waiting handled, the ticks owed taken without their pictures but the
    // last, which is drawn and shown. When the loop ends (the main window
    // is destroyed, or memory runs out) the frames stop and the page is
    // told, with the exit status.
    static EM_BOOL OnAnimationFrame(double, void* pUserData)
    {
        // A backend that has gone stops its frames; its pointer is compared,
        // never followed.
        if (pUserData != s_pLooping)
            return EM_FALSE;
        auto* pThis = static_cast<CWebBackend*>(pUserData);
        int nExitCode = 0;
        bool bEnded = false;
        try {
            pThis->FollowCanvasSize();
            const int nOwed = pThis->TakeOwedTime();
            bEnded = pThis->PumpUntilIdle(&nExitCode);
            if (!bEnded && nOwed > 0) {
                for (int i = 1; i < nOwed && pThis->m_pfnUnshownTick != nullptr; ++i) {
                    pThis->m_pfnUnshownTick();
                    pThis->m_dTicks += 1;
                }
                // The framework's timer is due now, for the drawn tick.
                pThis->m_nClockMs += static_cast<uint64_t>(nOwed) * static_cast<uint64_t>(kTickMs);
                bEnded = pThis->PumpUntilIdle(&nExitCode);
            }
        } catch (const std::bad_alloc&) {
            std::fputs("vexlor: out of memory\n", stderr);
            nExitCode = 1;
            bEnded = true;
        }
        if (bEnded) {
            pThis->StopLoop();
            CWebPage::TellEnded(nExitCode);
            return EM_FALSE;
        }
        return EM_TRUE;
    }

    // The whole ticks real time owes since the last ones taken, at most
    // kMaxOwedTicks; time beyond that bound is let go.
    int TakeOwedTime()
    {
        const double dNow = emscripten_get_now();
        const double dOwed = std::floor((dNow - m_dTickedUpToMs) / kTickMs);
        if (dOwed < 1)
            return 0;
        if (dOwed > kMaxOwedTicks) {
            m_dTickedUpToMs = dNow;
            return kMaxOwedTicks;
        }
        m_dTickedUpToMs += dOwed * kTickMs;
        return static_cast<int>(dOwed);
    }

    // Handles every message waiting and the tick, if one is due. True when
    // the loop has ended, with its exit code.
    bool PumpUntilIdle(int* pExitCode)
    {
        MSG msg;
        for (;;) {
            const double dStart = emscripten_get_now();
            const EPumpResult result = PumpMessage(&msg);
            if (result == EPumpResult::Idle)
                return false;
            if (result == EPumpResult::Quit) {
                *pExitCode = static_cast<int>(msg.wParam);
                return true;
            }
            if (msg.message == WM_TIMER) {
                m_dFrames += 1;
                m_dTicks += 1;
                m_dFrameMs += emscripten_get_now() - dStart;
            }
        }
    }

    // As a desktop window follows its frame: a new size of the canvas on
    // the page (the window resized, a phone turned, full screen entered or
    // left, another pixel ratio) comes to the window as WM_SIZE, once.
    void FollowCanvasSize()
    {
        if (m_pWindow == nullptr)
            return;
        const int cx = WebCanvasDevicePixels(0, kMaxCanvasPixels);
        const int cy = WebCanvasDevicePixels(1, kMaxCanvasPixels);
        if (cx < 1 || cy < 1 || (cx == m_nAskedWidth && cy == m_nAskedHeight))
            return;
        m_nAskedWidth = cx;
        m_nAskedHeight = cy;
        if (cx != m_pWindow->m_cs.cx || cy != m_pWindow->m_cs.cy)
            PostToWindow(WM_SIZE, 0, PointToLParam(CPoint(cx, cy)));
    }

    static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* pEvent, void* pUserData)
    {
        if (pEvent->ctrlKey || pEvent->altKey || pEvent->metaKey)
            return EM_FALSE;
        const UINT nVirtKey = VirtualKeyFromWeb(pEvent->key, pEvent->code);
        if (nVirtKey == 0)
            return EM_FALSE;
        const UINT nFlags = (pEvent->repeat ? KF_REPEAT : 0) | (pEvent->shiftKey ? KF_SHIFT : 0);
        static_cast<CWebBackend*>(pUserData)->PostToWindow(WM_KEYDOWN, nVirtKey, KeyToLParam(1, nFlags));
        // Space and the arrows would scroll the page as well.
        return EM_TRUE;
    }

    static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* pEvent, void* pUserData)
    {
        auto* pThis = static_cast<CWebBackend*>(pUserData);
        UINT nFlags = 0;
        if (pEvent->buttons & 1)
            nFlags |= MK_LBUTTON;
        if (pEvent->buttons & 2)
            nFlags |= MK_RBUTTON;
        if (pEvent->shiftKey)
            nFlags |= MK_SHIFT;
        pThis->PostPointer(nFlags, pEvent->targetX, pEvent->targetY);
        return EM_TRUE;
    }

    static EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent*, void*) { return EM_TRUE; }

    // One finger is the pointer with no button held; while a second finger
    // is down as well, the left button is held, so that moving the fingers
    // apart and together sets the eye distance and the range.
    static EM_BOOL OnTouch(int nEventType, const EmscriptenTouchEvent* pEvent, void* pUserData)
    {
        auto* pThis = static_cast<CWebBackend*>(pUserData);
        const bool bLifting = nEventType == EMSCRIPTEN_EVENT_TOUCHEND || nEventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        const EmscriptenTouchPoint* pPointer = nullptr;
        const EmscriptenTouchPoint* pFirstDown = nullptr;
        int nDown = 0;
        for (int i = 0; i < pEvent->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = pEvent->touches[i];
            if (bLifting && touch.isChanged)
                continue; // this finger has just left the glass
            ++nDown;
            if (pFirstDown == nullptr)
                pFirstDown = &touch;
            if (touch.identifier == pThis->m_nPointerTouch)
                pPointer = &touch;
        }
        // The finger that was the pointer has gone: another one takes over.
        if (pPointer == nullptr)
            pPointer = pFirstDown;
        pThis->m_nPointerTouch = pPointer != nullptr ? pPointer->identifier : -1;
        // A finger put down moves the pointer there; any finger that moves
        // moves it to where the pointer's finger is (the same place, but
        // with the button held when two are down).
        const bool bMoved = nEventType == EMSCRIPTEN_EVENT_TOUCHMOVE ||
                            (nEventType == EMSCRIPTEN_EVENT_TOUCHSTART && pPointer != nullptr && pPointer->isChanged);
        if (pPointer != nullptr && bMoved)
            pThis->PostPointer(nDown >= 2 ? MK_LBUTTON : 0, pPointer->targetX, pPointer->targetY);
        // No scrolling, zooming or mouse events made up from the touches.
        return EM_TRUE;
    }

    CWebWindow* m_pWindow = nullptr;
    std::deque<MSG> m_queue;
    static inline CWebBackend* s_pLooping = nullptr; // the backend whose frames run
    void (*m_pfnUnshownTick)() = nullptr;
    uint64_t m_nClockMs = 0;
    double m_dTickedUpToMs = 0;
    int m_nAskedWidth = 0; // the size last asked of the window
    int m_nAskedHeight = 0;
    int m_nPointerTouch = -1;
};

CWebBackend* theWebBackend = nullptr;

} // namespace

CWebPage::CWebPage() : m_pBackend(std::make_unique<CWebBackend>())
{
    InstallWndBackend(m_pBackend.get());
    theWebBackend = static_cast<CWebBackend*>(m_pBackend.get());
}

CWebPage::~CWebPage()
{
    // The window's object may live on; it must not keep a canvas of a page
    // that is gone.
    theWebBackend = nullptr;
    static_cast<CWebBackend*>(m_pBackend.get())->DestroyAllWindows();
    RemoveWndBackend(m_pBackend.get());
}

void CWebPage::ShowKeyButtons(const std::vector<CWebKeyButton>& buttons, const char* pszGroup)
{
    for (const CWebKeyButton& button : buttons)
        WebAddButton(button.m_nVirtKey, button.m_bShift ? 1 : 0, button.m_strLabel.c_str(), button.m_strTooltip.c_str(),
                     pszGroup);
}

void CWebPage::ShowControls(const std::vector<CWebControlRow>& rows)
{
    for (const CWebControlRow& row : rows)
        WebAddControl(row.m_strInput.c_str(), row.m_strEffect.c_str());
}

void CWebPage::StartWinApp(void (*pfnUnshownTick)())
{
    CWinApp* pApp = CWinApp::GetApp();
    if (pApp == nullptr || !pApp->InitInstance()) {
        TellEnded(1);
        return;
    }
    static_cast<CWebBackend*>(m_pBackend.get())->StartLoop(pfnUnshownTick);
}

void CWebPage::TellEnded(int nExitCode)
{
    WebTellEnded(nExitCode);
}

// What the page itself calls: its buttons press keys, and the tests and
// measurements read how many ticks were taken and frames shown, how long
// the frames took in all (each from the tick to the picture on the canvas)
// and how much of that was putting them on the canvas.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vexlor_press_key(unsigned nVirtKey)
{
    if (theWebBackend != nullptr)
        theWebBackend->PostToWindow(WM_KEYDOWN, nVirtKey, KeyToLParam(1, 0));
}

// The same with Shift held (the far side of an element-first view, the
// group before).
EMSCRIPTEN_KEEPALIVE void vexlor_press_shifted_key(unsigned nVirtKey)
{
    if (theWebBackend != nullptr)
        theWebBackend->PostToWindow(WM_KEYDOWN, nVirtKey, KeyToLParam(1, KF_SHIFT));
}

// The pointer, with no button, at (x, y) of the canvas in page pixels: the
// page puts it back where it rested before it went for the page's own
// buttons, so that reaching them steers nothing.
EMSCRIPTEN_KEEPALIVE void vexlor_pointer_at(double x, double y)
{
    if (theWebBackend != nullptr)
        theWebBackend->PostPointer(0, static_cast<long>(x), static_cast<long>(y));
}

EMSCRIPTEN_KEEPALIVE double vexlor_ticks_taken()
{
    return theWebBackend != nullptr ? theWebBackend->m_dTicks : 0;
}

EMSCRIPTEN_KEEPALIVE double vexlor_frames_shown()
{
    return theWebBackend != nullptr ? theWebBackend->m_dFrames : 0;
}

EMSCRIPTEN_KEEPALIVE double vexlor_frame_ms_total()
{
    return theWebBackend != nullptr ? theWebBackend->m_dFrameMs : 0;
}

EMSCRIPTEN_KEEPALIVE double vexlor_present_ms_total()
{
    return theWebPresentMs;
}

} // extern "C"
