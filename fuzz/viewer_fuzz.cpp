// Plays arbitrary sequences of the viewer's inputs to the viewer itself
// (its application and window, on the headless screen) and checks after
// every frame what must hold whatever the user does: the pens the draw
// list names exist, the frame is as big as the screen, a turned
// orientation that is no longer finite gives an empty frame, and nothing
// is drawn once the window is gone. The sanitizers the target is built
// with catch every stray write and undefined operation on the way, and
// the checks the program keeps in every build stop it at a broken
// invariant.
//
// An input is two bytes of screen size, then operations until the bytes
// run out; each operation is one byte of kind and the bytes it needs, read
// little-endian (a short read gives zeros):
//   0 mouse move   flags u32, x i32, y i32
//   1 key down     code u32, repeat count u16, flags u16
//   2 posted tick  timer id u64
//   3 timer frames count u8 (1 + count % 4 frames as time passes)
//   4 Escape
//   5 close message
//   6 sent now     kind u8 (tick, mouse move, key down, close), wParam u64,
//                  lParam u64: straight to the window object, even after
//                  it is destroyed
//   7 view string  mode u8; a mode of 0 modulo 4 reads a text of length
//                  u16 % 320 and the bytes of it; an odd mode takes the
//                  window's own view string and sets its byte at index u8
//                  (modulo its length) to u8 (0: unchanged). The parser
//                  must refuse it with a reason or read a view whose string
//                  is the text; a view read is put into the live window.
//                  A view is read only where the controls reach, so its
//                  orientation stays finite as it turns.
//                  A mode of 2 modulo 4 reads a figure's name or diagram
//                  the same way: the resolver must refuse it with a
//                  printable reason, or name a figure whose name and view
//                  read back to it (nothing is built: that is the tests')

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/view_string.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/mesh.h"
#include "platform/headless/headless.h"
#include "render/band_pool.h"
#include "render/camera.h"
#include "render/draw_list.h"
#include "render/figure_list.h"
#include "render/pens.h"

namespace {

constexpr int kMaxScreenSide = 64;
constexpr int kMaxFramesPerOp = 4;
// Frames are nearly all of an input's time once the catalogue is shared
// (the wide pens fill much of a small screen, every pixel watched by the
// sanitizers). An input is a short scene: past this many frames, frame
// operations are skipped, while every other operation is still handled and
// checked. What a state change does shows in the next frame; more frames
// in a row only turn the figure further, which the soak covers.
constexpr int kMaxFramesPerInput = 4;

[[noreturn]] void Broken(const char* pszFormat, ...)
{
    std::fprintf(stderr, "viewer_fuzz: invariant broken: ");
    va_list args;
    va_start(args, pszFormat);
    std::vfprintf(stderr, pszFormat, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::abort();
}

class CByteReader
{
public:
    CByteReader(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nLeft(nSize) {}

    bool Empty() const { return m_nLeft == 0; }

    uint64_t Read(int nBytes)
    {
        uint64_t n = 0;
        for (int i = 0; i < nBytes && m_nLeft > 0; ++i, --m_nLeft)
            n |= uint64_t{*m_pData++} << (8 * i);
        return n;
    }

private:
    const uint8_t* m_pData;
    size_t m_nLeft;
};

bool IsFinite(const CMatrix5& m)
{
    for (const auto& row : m.m_fCell)
        for (float f : row)
            if (!std::isfinite(f))
                return false;
    return true;
}

bool IsValidPenKey(int nKey)
{
    return nKey >= 0 && (nKey & 0xFF) < kPenSteps && (nKey >> 8) < kPenSchemes;
}

// The catalogue (the twelve figures and the pens) depends on no input and
// was most of an input's cost: it is built once, and each input's viewer
// window borrows it (CViewerWnd::BorrowFigures). Nothing of one input's
// run stays in it for the next: every frame projects, flags and lists the
// figure anew, and a new window starts at slot 0.
CFigureList& SharedCatalogue()
{
    static CFigureList* s_pFigures = new CFigureList;
    return *s_pFigures;
}

// One input's run: a fresh screen, camera and application.
class CSession
{
public:
    CSession(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        theCamera = CCamera();
        m_pScreen = std::make_unique<CHeadlessScreen>(nWidth, nHeight);
        m_pApp = std::make_unique<CViewerApp>();
        m_pApp->m_pBorrowedFigures = &SharedCatalogue();
        m_bStarted = StartQuietly();
        if (m_bStarted != (nWidth >= 1 && nHeight >= 1))
            Broken("start-up on a %dx%d screen %s", nWidth, nHeight, m_bStarted ? "succeeded" : "failed");
        m_pWnd = m_pApp->m_pViewerWnd;
        if (m_bStarted)
            CheckWindow();
        else
            NoteGone();
    }

    ~CSession()
    {
        // The application goes before the screen its window lives on.
        m_pApp.reset();
        m_pScreen.reset();
        theCamera = CCamera();
    }

    void Play(CByteReader& in)
    {
        while (!in.Empty()) {
            switch (in.Read(1) % 8) {
            case 0: {
                const UINT nFlags = static_cast<UINT>(in.Read(4));
                const int x = static_cast<int32_t>(in.Read(4));
                const int y = static_cast<int32_t>(in.Read(4));
                m_pScreen->PostMouseMove(nFlags, x, y);
                Settle(false);
                break;
            }
            case 1: {
                const UINT nChar = static_cast<UINT>(in.Read(4));
                const UINT nRepCnt = static_cast<UINT>(in.Read(2));
                const UINT nFlags = static_cast<UINT>(in.Read(2));
                m_pScreen->PostKeyDown(nChar, nRepCnt, nFlags);
                Settle(false);
                break;
            }
            case 2: {
                const UINT_PTR nIDEvent = static_cast<UINT_PTR>(in.Read(8));
                if (!TakeFrame())
                    break;
                m_pScreen->PostTimerTick(nIDEvent);
                Settle(true);
                break;
            }
            case 3:
                TimerFrames(1 + static_cast<int>(in.Read(1) % kMaxFramesPerOp));
                break;
            case 4:
                m_pScreen->PostKeyDown(VK_ESCAPE);
                Settle(false);
                break;
            case 5:
                m_pScreen->PostClose();
                Settle(false);
                break;
            case 6:
                SendNow(in);
                break;
            default:
                PutView(in);
                break;
            }
        }
        // Whatever the input did, a closed window must stay dark.
        if (m_bGone)
            TimerFrames(3);
    }

private:
    // A screen of no size makes the start-up refuse the window and say why
    // on stderr; that is expected here and would only flood the log.
    bool StartQuietly()
    {
        if (m_nWidth >= 1 && m_nHeight >= 1)
            return m_pApp->InitInstance();
        std::fflush(stderr);
        const int nSaved = dup(2);
        const int nNull = open("/dev/null", O_WRONLY);
        if (nNull >= 0) {
            dup2(nNull, 2);
            close(nNull);
        }
        const bool bStarted = m_pApp->InitInstance();
        std::fflush(stderr);
        if (nSaved >= 0) {
            dup2(nSaved, 2);
            close(nSaved);
        }
        return bStarted;
    }

    // Once the window is gone a frame asked for costs nothing (none runs).
    bool TakeFrame() { return m_bGone || m_nFrames++ < kMaxFramesPerInput; }

    void Settle(bool bFrame)
    {
        m_pScreen->RunUntilIdle();
        AfterStep(bFrame);
    }

    void TimerFrames(int nFrames)
    {
        for (int i = 0; i < nFrames && TakeFrame(); ++i) {
            const int nRan = m_pScreen->RunFrames(1);
            if (m_bGone && nRan != 0)
                Broken("%d timer frames ran after the window was destroyed", nRan);
            if (!m_bGone && nRan != 1)
                Broken("a live window's timer gave %d frames for 1", nRan);
            AfterStep(true);
        }
    }

    void SendNow(CByteReader& in)
    {
        static const UINT kMessages[] = {WM_TIMER, WM_MOUSEMOVE, WM_KEYDOWN, WM_CLOSE};
        const UINT nMessage = kMessages[in.Read(1) % 4];
        const WPARAM wParam = static_cast<WPARAM>(in.Read(8));
        const LPARAM lParam = static_cast<LPARAM>(in.Read(8));
        if (m_pWnd == nullptr || (nMessage == WM_TIMER && !TakeFrame()))
            return;
        const LRESULT nResult = m_pWnd->SendMessage(nMessage, wParam, lParam);
        if (m_bGone && nResult != 0)
            Broken("a message sent to a destroyed window returned %lld", static_cast<long long>(nResult));
        // A size change sent on its way by the message waits in the queue.
        AfterStep(nMessage == WM_TIMER, false);
    }

    // The one rule for names and diagrams: what the resolver takes, it
    // names, and the name and the view read back to the same figure.
    void PutFigure(const std::string& strText)
    {
        CFigureChoice figure;
        std::string strWhy;
        if (!ResolveFigureName(strText.c_str(), &figure, &strWhy)) {
            for (char c : strWhy)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    Broken("a refused figure gave a reason with a control byte: '%s'", strWhy.c_str());
            return;
        }
        if (figure.m_nSlot >= 0)
            return;
        CFigureChoice byName;
        if (!ResolveFigureName(figure.m_uniform.m_strName.c_str(), &byName, &strWhy))
            Broken("'%s' is named '%s', which is refused: %s", strText.c_str(), figure.m_uniform.m_strName.c_str(),
                   strWhy.c_str());
        if (byName.m_nSlot < 0 && byName.m_uniform.m_strName != figure.m_uniform.m_strName)
            Broken("'%s' is named '%s', which names '%s'", strText.c_str(), figure.m_uniform.m_strName.c_str(),
                   byName.m_uniform.m_strName.c_str());
        CViewState view;
        view.m_nFigure = -1;
        view.m_uniform = figure.m_uniform;
        view.m_mOrientation.Identity(1.0f);
        CViewState back;
        if (!ParseViewString(FormatViewString(view), &back, &strWhy) ||
            back.m_uniform.m_strName != figure.m_uniform.m_strName)
            Broken("the view of '%s' does not read back: %s", strText.c_str(), strWhy.c_str());
    }

    void PutView(CByteReader& in)
    {
        const unsigned nMode = static_cast<unsigned>(in.Read(1));
        std::string strText;
        if (nMode % 4 == 2) {
            const size_t nLength = static_cast<size_t>(in.Read(2) % 320);
            for (size_t i = 0; i < nLength; ++i)
                strText += static_cast<char>(in.Read(1));
            PutFigure(strText);
            return;
        }
        if (nMode % 2 == 0) {
            const size_t nLength = static_cast<size_t>(in.Read(2) % 320);
            for (size_t i = 0; i < nLength; ++i)
                strText += static_cast<char>(in.Read(1));
        } else {
            const size_t nAt = static_cast<size_t>(in.Read(1));
            const char cValue = static_cast<char>(in.Read(1));
            if (m_bGone)
                return;
            strText = FormatViewString(m_pWnd->ShownView());
            if (cValue != '\0')
                strText[nAt % strText.size()] = cValue;
        }
        CViewState view;
        std::string strError;
        if (!ParseViewString(strText, &view, &strError)) {
            if (strError.empty() || strError.find('\n') != std::string::npos)
                Broken("a refused view gave the reason '%s'", strError.c_str());
            return;
        }
        // One text per view: what was read is written back the same.
        if (FormatViewString(view) != strText)
            Broken("a view read from '%s' is written back as '%s'", strText.c_str(), FormatViewString(view).c_str());
        // A view names a slot of the catalogue, or (-1) a figure of the family.
        if (view.m_nFigure < -1 || view.m_nFigure >= CFigureList::kSlots)
            Broken("a view read names slot %d", view.m_nFigure);
        if (m_bGone)
            return;
        m_pWnd->ApplyView(view);
        AfterStep(false);
    }

    void AfterStep(bool bFrame, bool bSettled = true)
    {
        if (m_bGone) {
            CheckStillGone();
            return;
        }
        if (m_pWnd->GetSafeHwnd() == nullptr) {
            CheckJustGone();
            NoteGone();
            return;
        }
        CheckWindow(bFrame, bSettled);
        if (bFrame)
            CheckFrame();
    }

    // The window starts at the screen's size; F11 may take it to a window
    // of its own and back. Its pixels always have its client size, and
    // after a frame so do the off-screen frame and the viewer's own idea;
    // once the queue is empty (bSettled) full screen is the screen's size.
    void CheckWindow(bool bFrame = false, bool bSettled = true)
    {
        const CBitmap* pScreen = m_pScreen->Screen();
        if (pScreen == nullptr)
            Broken("a live window has no pixels on the screen");
        CRect rcClient;
        m_pWnd->GetClientRect(&rcClient);
        if (pScreen->Width() != rcClient.Width() || pScreen->Height() != rcClient.Height())
            Broken("the window's pixels are %dx%d for a client area of %dx%d", pScreen->Width(), pScreen->Height(),
                   rcClient.Width(), rcClient.Height());
        if (m_pWnd->IsFullScreen() && bSettled && (rcClient.Width() != m_nWidth || rcClient.Height() != m_nHeight))
            Broken("the full-screen window is %dx%d on a %dx%d screen", rcClient.Width(), rcClient.Height(), m_nWidth,
                   m_nHeight);
        if (bFrame && (m_pWnd->m_bitmap.Width() != rcClient.Width() || m_pWnd->m_bitmap.Height() != rcClient.Height()))
            Broken("after a frame the off-screen frame is %dx%d for a client area of %dx%d", m_pWnd->m_bitmap.Width(),
                   m_pWnd->m_bitmap.Height(), rcClient.Width(), rcClient.Height());
        if (bFrame && (m_pWnd->m_nWidth != rcClient.Width() || m_pWnd->m_nHeight != rcClient.Height()))
            Broken("after a frame the window thinks it is %dx%d for a client area of %dx%d", m_pWnd->m_nWidth,
                   m_pWnd->m_nHeight, rcClient.Width(), rcClient.Height());
        if (m_pWnd->m_pFigures == nullptr)
            Broken("a live window has no catalogue");
        const int nCurrent = m_pWnd->m_pFigures->m_nCurrent;
        if (nCurrent < 0 || nCurrent >= CFigureList::kSlots)
            Broken("the current slot is %d", nCurrent);
        if (m_pWnd->m_nPlane != 2 && m_pWnd->m_nPlane != 3)
            Broken("the plane pair is %d", m_pWnd->m_nPlane);
    }

    // Right after a frame the current figure's draw list is that frame's.
    void CheckFrame()
    {
        const CFigure* pFigure = m_pWnd->m_pFigures->m_apFigures[m_pWnd->m_pFigures->m_nCurrent];
        const CEdge* pFirst = pFigure->m_pEdges;
        const CEdge* pEnd = pFirst + pFigure->m_nEdges;
        int nListed = 0;
        for (const CEdge* e = pFigure->m_pDrawList; e != nullptr; e = e->m_pNext) {
            if (e < pFirst || e >= pEnd)
                Broken("the draw list holds an edge outside the figure");
            if (++nListed > pFigure->m_nEdges)
                Broken("the draw list is longer than the figure's %d edges", pFigure->m_nEdges);
            if (!e->TestFlags(EF_QUEUED))
                Broken("edge %d is listed but not queued", static_cast<int>(e - pFirst));
            if (e->m_nColor != 0 && e->m_nColor != 1)
                Broken("edge %d has colour scheme %d", static_cast<int>(e - pFirst), e->m_nColor);
            const int nKey = PenKey(e->m_fDepth, e->m_nColor);
            if (!IsValidPenKey(nKey))
                Broken("edge %d at depth %a selects pen key %d", static_cast<int>(e - pFirst),
                       static_cast<double>(e->m_fDepth), nKey);
            const bool bOnScreen = e->m_pFrom->TestFlags(VF_ON_SCREEN) || e->m_pTo->TestFlags(VF_ON_SCREEN);
            if (!bOnScreen || !e->m_pFrom->TestFlags(VF_PROJECTED) || !e->m_pTo->TestFlags(VF_PROJECTED))
                Broken("edge %d is listed without an end on the screen and both projected",
                       static_cast<int>(e - pFirst));
        }
        if (theLastPenKey != -1 && !IsValidPenKey(theLastPenKey))
            Broken("the last pen key is %d", theLastPenKey);
        const bool bFinite = IsFinite(theCamera.m_mOrientation) && IsFinite(theCamera.m_mStep);
        if (!bFinite && nListed != 0)
            Broken("a frame with a non-finite rotation listed %d edges", nListed);
    }

    void CheckJustGone()
    {
        // A window destroyed by a message sent straight to it leaves the
        // quit for the loop to find.
        m_pScreen->RunUntilIdle();
        if (m_pWnd->m_pFigures != nullptr)
            Broken("a destroyed window kept its catalogue");
        if (m_pScreen->TopWindow() != nullptr || m_pScreen->Screen() != nullptr)
            Broken("the screen still shows a destroyed window");
        if (!m_pScreen->HasQuit())
            Broken("the main window was destroyed but the loop did not end");
    }

    void NoteGone()
    {
        m_bGone = true;
        m_nPresentsAtEnd = m_pScreen->PresentCount();
        m_mOrientationAtEnd = theCamera.m_mOrientation;
    }

    void CheckStillGone()
    {
        if (m_pScreen->PresentCount() != m_nPresentsAtEnd)
            Broken("%d frames were presented after the window was destroyed",
                   m_pScreen->PresentCount() - m_nPresentsAtEnd);
        if (std::memcmp(&theCamera.m_mOrientation, &m_mOrientationAtEnd, sizeof m_mOrientationAtEnd) != 0)
            Broken("the orientation turned after the window was destroyed");
        if (m_pWnd != nullptr && m_pWnd->m_pFigures != nullptr)
            Broken("a destroyed window has a catalogue again");
    }

    const int m_nWidth;
    const int m_nHeight;
    std::unique_ptr<CHeadlessScreen> m_pScreen;
    std::unique_ptr<CViewerApp> m_pApp;
    CViewerWnd* m_pWnd = nullptr;
    bool m_bStarted = false;
    bool m_bGone = false;
    int m_nFrames = 0;
    int m_nPresentsAtEnd = 0;
    CMatrix5 m_mOrientationAtEnd;
};

} // namespace

// Before the first input: the catalogue is built.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One band: every band draws every line clipped to its rows, so a
    // second one would double the frame's line work for screens of at most
    // 64 rows. The frame's pixels are the same for any number of bands
    // (tested in frame_bands_test), and the bands' threads are checked
    // under ThreadSanitizer by test.sh.
    theFrameBands().SetThreads(1);
    SharedCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CByteReader in(pData, nSize);
    // 0 to 64 each way: a side of 0 is a screen the framework refuses.
    const int nWidth = static_cast<int>(in.Read(1) % (kMaxScreenSide + 1));
    const int nHeight = static_cast<int>(in.Read(1) % (kMaxScreenSide + 1));
    CSession session(nWidth, nHeight);
    session.Play(in);
    return 0;
}
