#include "platform/sdl/sdl_xshm.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

bool g_bShmError = false; // an error came while the server attached the memory

extern "C" int NoteShmError(Display*, XErrorEvent*)
{
    g_bShmError = true;
    return 0;
}

// Whether the host keeps the low byte of a 32-bit word first, as an image
// in the server's LSBFirst order does.
bool HostIsLsbFirst()
{
    const uint32_t nOne = 1;
    return *reinterpret_cast<const unsigned char*>(&nOne) == 1;
}

} // namespace

struct CX11ShmImage::CX11Parts
{
    Display* pDisplay = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* pImage = nullptr;
    XShmSegmentInfo segment = {};
};

CX11ShmImage::CX11ShmImage() : m_pX11(std::make_unique<CX11Parts>())
{}

CX11ShmImage::~CX11ShmImage()
{
    Destroy();
}

bool CX11ShmImage::Create(SDL_Window* pWindow, int nWidth, int nHeight)
{
    Destroy();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (pWindow == nullptr || nWidth < 1 || nHeight < 1 || !SDL_GetWindowWMInfo(pWindow, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* pDisplay = info.info.x11.display;
    const Window window = info.info.x11.window;
    if (!XShmQueryExtension(pDisplay))
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, window, &attributes) || attributes.visual == nullptr)
        return false;
    // SDL gives its windows a DirectColor visual where the server has one
    // (for gamma ramps) and writes 0x00RRGGBB into it all the same. Depth
    // 24 only: in a window of depth 32 the top byte is alpha, and a
    // compositor would take the picture's zero there for transparent.
    const Visual& visual = *attributes.visual;
    if (attributes.depth != 24 || (visual.c_class != TrueColor && visual.c_class != DirectColor) ||
        visual.red_mask != 0xFF0000 || visual.green_mask != 0xFF00 || visual.blue_mask != 0xFF)
        return false;

    CX11Parts& x11 = *m_pX11;
    x11.segment = {};
    x11.segment.shmid = -1;
    XImage* pImage =
        XShmCreateImage(pDisplay, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                        &x11.segment, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight));
    if (pImage == nullptr)
        return false;
    const bool bHostOrder = (pImage->byte_order == LSBFirst) == HostIsLsbFirst();
    if (pImage->bits_per_pixel != 32 || !bHostOrder || pImage->bytes_per_line != nWidth * 4) {
        XDestroyImage(pImage);
        return false;
    }
    const size_t nBytes = static_cast<size_t>(pImage->bytes_per_line) * static_cast<size_t>(nHeight);
    // Readable and writable by this user alone: the server runs as this
    // user or as root on a desktop; one that runs as another user cannot
    // attach, and the picture goes through SDL's surface instead.
    x11.segment.shmid = shmget(IPC_PRIVATE, nBytes, IPC_CREAT | 0600);
    if (x11.segment.shmid < 0) {
        XDestroyImage(pImage);
        return false;
    }
    void* pAddress = shmat(x11.segment.shmid, nullptr, 0);
    if (pAddress == reinterpret_cast<void*>(-1)) {
        shmctl(x11.segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(pImage);
        return false;
    }
    x11.segment.shmaddr = static_cast<char*>(pAddress);
    x11.segment.readOnly = False;
    pImage->data = x11.segment.shmaddr;

    // A server on another machine may list the extension and still refuse
    // the memory: its answer is awaited, with errors of earlier requests
    // first left to the handler that was in place.
    XSync(pDisplay, False);
    g_bShmError = false;
    const XErrorHandler pfnBefore = XSetErrorHandler(NoteShmError);
    const bool bAttached = XShmAttach(pDisplay, &x11.segment) != 0;
    XSync(pDisplay, False);
    XSetErrorHandler(pfnBefore);
    // From now on the segment lives only as long as someone has it
    // attached: it goes with the program however the program ends.
    shmctl(x11.segment.shmid, IPC_RMID, nullptr);
    if (!bAttached || g_bShmError) {
        pImage->data = nullptr;
        XDestroyImage(pImage);
        shmdt(pAddress);
        x11.segment = {};
        return false;
    }

    x11.pDisplay = pDisplay;
    x11.window = window;
    x11.pImage = pImage;
    x11.gc = XCreateGC(pDisplay, window, 0, nullptr);
    m_pPixels = static_cast<uint32_t*>(pAddress);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_bPutPending = false;
    return true;
}

void CX11ShmImage::Destroy()
{
    if (m_pPixels == nullptr)
        return;
    CX11Parts& x11 = *m_pX11;
    // The server lets go of the memory before it is unmapped here.
    XShmDetach(x11.pDisplay, &x11.segment);
    XSync(x11.pDisplay, False);
    XFreeGC(x11.pDisplay, x11.gc);
    // The image's memory is the segment's, not Xlib's to free.
    x11.pImage->data = nullptr;
    XDestroyImage(x11.pImage);
    shmdt(x11.segment.shmaddr);
    *m_pX11 = CX11Parts();
    m_pPixels = nullptr;
    m_nWidth = m_nHeight = 0;
    m_bPutPending = false;
}

namespace {

// The longest wait for the server's word on a put before asking it
// outright (XSync): the word is an event, or an error where the window
// has gone.
constexpr int kPutWordMs = 100;

// Takes out of Xlib's queue the completion events of the segment named by
// pArg, which are this image's alone; leaves every other event to SDL.
extern "C" Bool IsCompletionOf(Display* pDisplay, XEvent* pEvent, XPointer pArg)
{
    const auto* pSegment = reinterpret_cast<const XShmSegmentInfo*>(pArg);
    return pEvent->type == XShmGetEventBase(pDisplay) + ShmCompletion &&
           reinterpret_cast<const XShmCompletionEvent*>(pEvent)->shmseg == pSegment->shmseg;
}

} // namespace

void CX11ShmImage::WaitForPuts()
{
    if (!m_bPutPending)
        return;
    CX11Parts& x11 = *m_pX11;
    // The server handles requests in order, and every event or error it
    // sends carries the number of the last request it handled: once that
    // reaches the last put's, the put is copied. Its completion event says
    // so, without waiting as XSync would for what came after it (the other
    // image's put).
    Display* pDisplay = x11.pDisplay;
    while (static_cast<long>(LastKnownRequestProcessed(pDisplay) - m_nLastPutRequest) < 0) {
        XEvent event;
        // Reads what has come, without blocking.
        while (XCheckIfEvent(pDisplay, &event, IsCompletionOf, reinterpret_cast<XPointer>(&x11.segment))) {
        }
        if (static_cast<long>(LastKnownRequestProcessed(pDisplay) - m_nLastPutRequest) >= 0)
            break;
        pollfd connection = {ConnectionNumber(pDisplay), POLLIN, 0};
        if (poll(&connection, 1, kPutWordMs) <= 0) {
            XSync(pDisplay, False);
            break;
        }
    }
    m_bPutPending = false;
}

void CX11ShmImage::Put(const SDL_Rect* pRects, int nRects)
{
    if (m_pPixels == nullptr || nRects < 1)
        return;
    CX11Parts& x11 = *m_pX11;
    // The last rectangle's put asks for a completion event, for the wait
    // to read: one event a present, however many rectangles.
    int nLast = -1;
    for (int i = 0; i < nRects; ++i)
        if (ClipToImage(pRects[i]).w > 0)
            nLast = i;
    for (int i = 0; i <= nLast; ++i) {
        const SDL_Rect rc = ClipToImage(pRects[i]);
        if (rc.w <= 0)
            continue;
        if (i == nLast)
            m_nLastPutRequest = NextRequest(x11.pDisplay);
        XShmPutImage(x11.pDisplay, x11.window, x11.gc, x11.pImage, rc.x, rc.y, rc.x, rc.y, static_cast<unsigned>(rc.w),
                     static_cast<unsigned>(rc.h), i == nLast ? True : False);
    }
    // Sent now, answered whenever: the next write waits for it.
    XFlush(x11.pDisplay);
    m_bPutPending = m_bPutPending || nLast >= 0;
}

SDL_Rect CX11ShmImage::ClipToImage(const SDL_Rect& rc) const
{
    const int nLeft = std::max(rc.x, 0), nTop = std::max(rc.y, 0);
    const int nRight = std::min(rc.x + rc.w, m_nWidth), nBottom = std::min(rc.y + rc.h, m_nHeight);
    if (nLeft >= nRight || nTop >= nBottom)
        return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{nLeft, nTop, nRight - nLeft, nBottom - nTop};
}
