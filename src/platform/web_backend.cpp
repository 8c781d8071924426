// PLATFORM: web — a browser page, through emscripten's html5 API. The one
//   window is the page's canvas; its pixels reach it through putImageData,
//   once after every handler that drew. Keys come from the page's window,
//   the mouse and touches from the canvas. A 5 ms interval of the page's
//   own event loop turns the message loop: the input waiting, then at most
//   one tick; nothing ever waits, so the page stays responsive.
// LIMITATIONS: one window, on the element with the id "canvas", at the size
//   it is made with (a page resized later shows it scaled); keys held with
//   Ctrl, Alt or Meta stay the browser's; the cursor is the arrow or the
//   cross-hair; the icon is the page's own (vexlor.png), not the window's;
//   the interval never ticks faster than the browser allows (about 4 ms).
// DEPENDENCIES: emscripten (html5.h, EM_JS); a browser with WebAssembly and
//   a 2-D canvas; the page defines Module.canvas and may define
//   Module.vexlorEnded(status) and Module.vexlorAddButton(key, label, tip).

#include "platform/web_backend.h"

#include "base/verify.h"
#include "platform/wnd.h"
#include "platform/wnd_backend.h"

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
constexpr double kPumpPeriodMs = 5.0;

// The canvas's size in device pixels: its size on the page times the
// device's pixel ratio. 0 when the page has no canvas.
EM_JS(int, WebCanvasDevicePixels, (int bHeight), {
    var c = Module['canvas'];
    if (!c)
        return 0;
    var rect = c.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    return Math.max(0, Math.round((bHeight ? rect.height : rect.width) * ratio));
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
// anew each time, since growing the memory replaces its buffer.
EM_JS(void, WebCanvasPut, (const void* pRgba, int nWidth, int nHeight), {
    var ctx = Module['vexlorContext'];
    if (!ctx)
        return;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pRgba, nWidth * nHeight * 4);
    ctx.putImageData(new ImageData(bytes, nWidth, nHeight), 0, 0);
});

EM_JS(void, WebTellEnded, (int nExitCode), {
    if (Module['vexlorEnded'])
        Module['vexlorEnded'](nExitCode);
});

EM_JS(void, WebAddButton, (unsigned nVirtKey, const char* pszLabel, const char* pszTooltip), {
    if (Module['vexlorAddButton'])
        Module['vexlorAddButton'](nVirtKey, UTF8ToString(pszLabel), UTF8ToString(pszTooltip));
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
    struct CNamedKey
    {
        const char* pszKey;
        UINT nVirtKey;
    };
    static const CNamedKey kNamed[] = {
        {"Escape", VK_ESCAPE}, {" ", VK_SPACE}, {"ArrowUp", VK_UP}, {"ArrowDown", VK_DOWN}, {"Insert", VK_INSERT},
    };
    for (const CNamedKey& named : kNamed)
        if (std::strcmp(pszKey, named.pszKey) == 0)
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
        const size_t nCount = static_cast<size_t>(m_screen.Width()) * m_screen.Height();
        m_rgba.resize(nCount);
        // 0x00RRGGBB words to the canvas's R, G, B, A bytes: in memory
        // (little-endian) that is the word 0xFFBBGGRR.
        for (size_t i = 0; i < nCount; ++i) {
            const uint32_t n = pPixels[i];
            m_rgba[i] = 0xFF000000u | (n & 0x0000FF00u) | (n >> 16 & 0xFFu) | (n & 0xFFu) << 16;
        }
        WebCanvasPut(m_rgba.data(), m_screen.Width(), m_screen.Height());
        theWebPresentMs += emscripten_get_now() - dStart;
    }

private:
    std::vector<uint32_t> m_rgba;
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
            return WebCanvasDevicePixels(0);
        case SM_CYSCREEN:
            return WebCanvasDevicePixels(1);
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

    uint64_t NowMs() override { return static_cast<uint64_t>(emscripten_get_now()); }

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

    void StartLoop()
    {
        if (m_nInterval == 0)
            m_nInterval = emscripten_set_interval(OnInterval, kPumpPeriodMs, this);
    }

    void StopLoop()
    {
        if (m_nInterval != 0)
            emscripten_clear_interval(m_nInterval);
        m_nInterval = 0;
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

    // Frames shown, and the milliseconds spent making and showing them.
    double m_dFrames = 0;
    double m_dFrameMs = 0;

private:
    // Handles the input waiting and at most one tick, then yields to the
    // page. A frame that takes longer than the period makes the next tick
    // due at once: without the yield the loop would never give the page
    // its turn, and the page would freeze.
    static void OnInterval(void* pUserData)
    {
        auto* pThis = static_cast<CWebBackend*>(pUserData);
        int nExitCode = 0;
        bool bEnded = false;
        try {
            MSG msg;
            for (;;) {
                const double dStart = emscripten_get_now();
                const EPumpResult result = PumpMessage(&msg);
                if (result == EPumpResult::Idle)
                    break;
                if (result == EPumpResult::Quit) {
                    nExitCode = static_cast<int>(msg.wParam);
                    bEnded = true;
                    break;
                }
                if (msg.message == WM_TIMER) {
                    pThis->m_dFrames += 1;
                    pThis->m_dFrameMs += emscripten_get_now() - dStart;
                    break;
                }
            }
        } catch (const std::bad_alloc&) {
            std::fputs("vexlor: out of memory\n", stderr);
            nExitCode = 1;
            bEnded = true;
        }
        if (bEnded) {
            pThis->StopLoop();
            CWebPage::TellEnded(nExitCode);
        }
    }

    static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* pEvent, void* pUserData)
    {
        if (pEvent->ctrlKey || pEvent->altKey || pEvent->metaKey)
            return EM_FALSE;
        const UINT nVirtKey = VirtualKeyFromWeb(pEvent->key, pEvent->code);
        if (nVirtKey == 0)
            return EM_FALSE;
        static_cast<CWebBackend*>(pUserData)->PostToWindow(WM_KEYDOWN, nVirtKey,
                                                           KeyToLParam(1, pEvent->repeat ? KF_REPEAT : 0));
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

    CWebWindow* m_pWindow = nullptr;
    std::deque<MSG> m_queue;
    long m_nInterval = 0;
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

void CWebPage::ShowKeyButtons(const std::vector<CWebKeyButton>& buttons)
{
    for (const CWebKeyButton& button : buttons)
        WebAddButton(button.m_nVirtKey, button.m_strLabel.c_str(), button.m_strTooltip.c_str());
}

void CWebPage::StartWinApp()
{
    CWinApp* pApp = CWinApp::GetApp();
    if (pApp == nullptr || !pApp->InitInstance()) {
        TellEnded(1);
        return;
    }
    static_cast<CWebBackend*>(m_pBackend.get())->StartLoop();
}

void CWebPage::TellEnded(int nExitCode)
{
    WebTellEnded(nExitCode);
}

// What the page itself calls: its buttons press keys, and the measurements
// read how many frames were shown, how long they took in all (each from the
// tick to the picture on the canvas) and how much of that was putting them
// on the canvas.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vexlor_press_key(unsigned nVirtKey)
{
    if (theWebBackend != nullptr)
        theWebBackend->PostToWindow(WM_KEYDOWN, nVirtKey, KeyToLParam(1, 0));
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
