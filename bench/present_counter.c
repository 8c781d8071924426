/* Counts the frames a program shows, without touching the program: loaded
 * with LD_PRELOAD, it stands in for the calls that put a window's picture
 * on the screen, counts each and hands it on to the library's own (found
 * with dlsym(RTLD_NEXT)):
 * - SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects, which put
 *   SDL's surface of a window (or rectangles of it) on the screen;
 * - XShmPutImage, with which the viewer puts rectangles of its own
 *   shared-memory image on the screen, one call each, and then XFlush: a
 *   run of puts up to the next XFlush is one frame. (SDL also calls
 *   XFlush as it reads events; a flush with no puts before it counts
 *   nothing, and SDL's own puts within SDL_UpdateWindowSurfaceRects are
 *   that call's. A frame in which nothing changed puts nothing and is not
 *   counted: the measurements keep the figure turning.)
 *
 * It also adds up the pixels of the rectangles handed to
 * SDL_UpdateWindowSurfaceRects and XShmPutImage: what the desktop is asked
 * to copy (a whole window's present, SDL_UpdateWindowSurface, adds nothing:
 * its size is not at hand here, and the viewer only uses it where it has
 * no rectangles).
 *
 * The count goes to the file named by PRESENT_COUNTER_FILE, one line
 * "<presents> <monotonic ns> <pixels>" appended each time: on SIGUSR1 (a snapshot, the
 * program runs on), on SIGTERM (then the program ends as SIGTERM would have
 * ended it) and at a normal exit. Two snapshots bracket a measuring window.
 *
 * The handlers are installed before the program's main runs, so SDL, which
 * only takes over SIGTERM while it is left at its default, leaves them be.
 * Built by bench/viewer_fps.sh: cc -shared -fPIC present_counter.c -ldl. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*PresentFn)(void*);
typedef int (*PresentRectsFn)(void*, const void*, int);

static atomic_ulong g_nPresents;
static atomic_ulong g_nPixels;

/* SDL_Rect: x, y, w, h. */
typedef struct
{
    int x, y, w, h;
} CountedRect;
static PresentFn g_pfnReal;
static PresentRectsFn g_pfnRealRects;
/* Whether SDL is putting its surface on the screen now. */
static atomic_int g_bInSdlPresent;
/* Whether a put of the viewer's own image came since the last flush. */
static atomic_int g_bPutsUnflushed;
static const char* g_pszFile;

int SDL_UpdateWindowSurface(void* pWindow)
{
    if (g_pfnReal == NULL)
        g_pfnReal = (PresentFn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    atomic_fetch_add_explicit(&g_nPresents, 1, memory_order_relaxed);
    return g_pfnReal != NULL ? g_pfnReal(pWindow) : -1;
}

int SDL_UpdateWindowSurfaceRects(void* pWindow, const void* pRects, int nRects)
{
    if (g_pfnRealRects == NULL)
        g_pfnRealRects = (PresentRectsFn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    atomic_fetch_add_explicit(&g_nPresents, 1, memory_order_relaxed);
    const CountedRect* pRect = (const CountedRect*)pRects;
    unsigned long nPixels = 0;
    for (int i = 0; pRect != NULL && i < nRects; ++i)
        if (pRect[i].w > 0 && pRect[i].h > 0)
            nPixels += (unsigned long)pRect[i].w * (unsigned long)pRect[i].h;
    atomic_fetch_add_explicit(&g_nPixels, nPixels, memory_order_relaxed);
    /* SDL's own puts of the surface, seen below where SDL reaches Xlib
     * through the symbols here, are this present's: counted already. */
    atomic_store(&g_bInSdlPresent, 1);
    const int nResult = g_pfnRealRects != NULL ? g_pfnRealRects(pWindow, pRects, nRects) : -1;
    atomic_store(&g_bInSdlPresent, 0);
    return nResult;
}

typedef int (*FlushFn)(void*);
typedef int (*ShmPutFn)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int);
static FlushFn g_pfnRealFlush;
static ShmPutFn g_pfnRealShmPut;

int XFlush(void* pDisplay)
{
    if (g_pfnRealFlush == NULL)
        g_pfnRealFlush = (FlushFn)dlsym(RTLD_NEXT, "XFlush");
    if (atomic_exchange(&g_bPutsUnflushed, 0))
        atomic_fetch_add_explicit(&g_nPresents, 1, memory_order_relaxed);
    return g_pfnRealFlush != NULL ? g_pfnRealFlush(pDisplay) : 0;
}

/* Display*, Drawable, GC, XImage*, src x y, dest x y, width, height, send_event. */
int XShmPutImage(void* pDisplay, unsigned long drawable, void* gc, void* pImage, int xSource, int ySource, int x, int y,
                 unsigned nWidth, unsigned nHeight, int bSendEvent)
{
    if (g_pfnRealShmPut == NULL)
        g_pfnRealShmPut = (ShmPutFn)dlsym(RTLD_NEXT, "XShmPutImage");
    if (!atomic_load(&g_bInSdlPresent)) {
        atomic_fetch_add_explicit(&g_nPixels, (unsigned long)nWidth * nHeight, memory_order_relaxed);
        atomic_store(&g_bPutsUnflushed, 1);
    }
    return g_pfnRealShmPut != NULL
               ? g_pfnRealShmPut(pDisplay, drawable, gc, pImage, xSource, ySource, x, y, nWidth, nHeight, bSendEvent)
               : 0;
}

/* Digits by hand: only async-signal-safe calls are allowed in a handler. */
static char* PutNumber(char* p, uint64_t n)
{
    char aDigits[24];
    int i = 0;
    do {
        aDigits[i++] = (char)('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (i > 0)
        *p++ = aDigits[--i];
    return p;
}

static void WriteCount(void)
{
    if (g_pszFile == NULL)
        return;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char aLine[80];
    char* p = PutNumber(aLine, atomic_load(&g_nPresents));
    *p++ = ' ';
    p = PutNumber(p, (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec);
    *p++ = ' ';
    p = PutNumber(p, atomic_load(&g_nPixels));
    *p++ = '\n';
    int fd = open(g_pszFile, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    ssize_t nIgnored = write(fd, aLine, (size_t)(p - aLine));
    (void)nIgnored;
    close(fd);
}

static void OnSnapshot(int nSignal)
{
    (void)nSignal;
    WriteCount();
}

static void OnTerminate(int nSignal)
{
    WriteCount();
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

static void OnExit(void)
{
    WriteCount();
}

__attribute__((constructor)) static void Install(void)
{
    g_pszFile = getenv("PRESENT_COUNTER_FILE");
    if (g_pszFile == NULL || *g_pszFile == '\0')
        return;
    g_pfnReal = (PresentFn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    g_pfnRealRects = (PresentRectsFn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = OnSnapshot;
    sigaction(SIGUSR1, &sa, NULL);
    sa.sa_handler = OnTerminate;
    sigaction(SIGTERM, &sa, NULL);
    atexit(OnExit);
}
