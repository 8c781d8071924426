#include "platform/sdl/sdl_x11.h"

#include "framework/wnd_abrupt_end.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The X windows this program made, and those another client destroyed.
// Errors about a destroyed window may come long after it went (Xlib
// reports them when it next reads from the server), even after SDL has
// forgotten it, so the lists keep every window for the program's life.
std::vector<Window> g_ours;
std::vector<Window> g_gone;
XErrorHandler g_pfnErrorBefore = nullptr;
bool g_bErrorsGuarded = false;
bool g_bProbeError = false; // an error came while asking whether a window exists

// Taking over another program's window: errors are noted, the first kept.
enum class ETakeOver
{
    Idle,
    Running,
    Failed // stays: the program ends, having said why
};
ETakeOver g_eTakeOver = ETakeOver::Idle;
Window g_takenOver = 0;
XErrorHandler g_pfnBeforeTakeOver = nullptr;
bool g_bTakeOverError = false;
XErrorEvent g_takeOverError = {};

bool Contains(const std::vector<Window>& windows, Window window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool X11InfoOf(SDL_Window* pWindow, SDL_SysWMinfo* pInfo)
{
    SDL_VERSION(&pInfo->version);
    return pWindow != nullptr && SDL_GetWindowWMInfo(pWindow, pInfo) && pInfo->subsystem == SDL_SYSWM_X11;
}

bool IsSdlOnX11()
{
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    return pszDriver != nullptr && std::strcmp(pszDriver, "x11") == 0;
}

Window X11WindowOf(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    return X11InfoOf(pWindow, &info) ? info.info.x11.window : 0;
}

// Xlib calls this when the connection breaks, and ends the program itself
// if it returns; ending here, with _exit, keeps the static objects' ends
// (the application closing its window through SDL) off the dead line.
extern "C" int OnDisplayLost(Display* pDisplay)
{
    std::fprintf(stderr, "%s: lost the connection to the display %s (its X server has gone or closed it); ending\n",
                 program_invocation_short_name, DisplayString(pDisplay));
    // A picture being written needs no display: it is finished first.
    RunBeforeAbruptEnd();
    _exit(1);
}

extern "C" int OnXError(Display* pDisplay, XErrorEvent* pError)
{
    if (g_eTakeOver != ETakeOver::Idle) {
        if (!g_bTakeOverError) {
            g_bTakeOverError = true;
            g_takeOverError = *pError;
        }
        return 0;
    }
    const bool bAboutWindow = pError->error_code == BadWindow || pError->error_code == BadDrawable;
    if (bAboutWindow && Contains(g_ours, pError->resourceid)) {
        // Only another client can have destroyed it: ours live until we
        // have stopped drawing in them.
        if (!Contains(g_gone, pError->resourceid))
            g_gone.push_back(pError->resourceid);
        return 0;
    }
    return g_pfnErrorBefore != nullptr ? g_pfnErrorBefore(pDisplay, pError) : 0;
}

extern "C" int NoteProbeError(Display*, XErrorEvent*)
{
    g_bProbeError = true;
    return 0;
}

} // namespace

void GuardX11Errors()
{
    if (g_bErrorsGuarded)
        return;
    g_bErrorsGuarded = true;
    // Before SDL's: SDL chains its handler to the one it finds and puts
    // that one back when its video ends, and errors about a destroyed
    // window still come in then, as the last requests are answered.
    g_pfnErrorBefore = XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnDisplayLost);
}

void GuardX11Display()
{
    if (!IsSdlOnX11())
        return;
    // Once more, in case SDL's start put its own in place.
    XSetIOErrorHandler(OnDisplayLost);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchX11Window(SDL_Window* pWindow)
{
    const Window window = X11WindowOf(pWindow);
    if (window != 0 && !Contains(g_ours, window))
        g_ours.push_back(window);
}

bool IsX11WindowGone(SDL_Window* pWindow)
{
    const Window window = X11WindowOf(pWindow);
    return window != 0 && Contains(g_gone, window);
}

void PrepareGoneX11WindowEnd(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    if (!X11InfoOf(pWindow, &info) || !Contains(g_gone, info.info.x11.window))
        return;
    XEvent event = {};
    event.xunmap.type = UnmapNotify;
    event.xunmap.display = info.info.x11.display;
    event.xunmap.event = info.info.x11.window;
    event.xunmap.window = info.info.x11.window;
    XPutBackEvent(info.info.x11.display, &event);
}

void NoteX11Event(const SDL_SysWMmsg* pMsg)
{
    if (pMsg == nullptr || pMsg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& event = pMsg->msg.x11.event;
    if (event.type == DestroyNotify && Contains(g_ours, event.xdestroywindow.window) &&
        !Contains(g_gone, event.xdestroywindow.window))
        g_gone.push_back(event.xdestroywindow.window);
}

int X11DepthOf(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    if (!X11InfoOf(pWindow, &info) || !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return 0;
    return attributes.depth;
}

std::string X11WindowName(uint64_t nWindowId)
{
    char szName[64];
    std::snprintf(szName, sizeof szName, "0x%llx (%llu)", static_cast<unsigned long long>(nWindowId),
                  static_cast<unsigned long long>(nWindowId));
    return szName;
}

std::string ForeignWindowProblem(uint64_t nWindowId)
{
    if (!IsSdlOnX11())
        return std::string();
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return std::string();
    // On a connection of its own, with a handler of its own that is put
    // back before anything else talks to the server.
    g_bProbeError = false;
    const XErrorHandler pfnBefore = XSetErrorHandler(NoteProbeError);
    XWindowAttributes attributes;
    const bool bGot = XGetWindowAttributes(pDisplay, static_cast<Window>(nWindowId), &attributes) != 0;
    XSync(pDisplay, False);
    XSetErrorHandler(pfnBefore);
    XCloseDisplay(pDisplay);
    if (!bGot || g_bProbeError)
        return "there is no window " + X11WindowName(nWindowId) + " on the display";
    if (attributes.c_class == InputOnly)
        return "window " + X11WindowName(nWindowId) +
               " is an input-only window, which has no pixels to draw in; give the id of a window that shows "
               "pixels";
    return std::string();
}

void BeginX11TakeOver(uint64_t nWindowId)
{
    if (!IsSdlOnX11())
        return;
    g_takenOver = static_cast<Window>(nWindowId);
    g_bTakeOverError = false;
    // Ours first, whatever SDL put in place; SDL's comes back afterwards.
    g_pfnBeforeTakeOver = XSetErrorHandler(OnXError);
    g_eTakeOver = ETakeOver::Running;
}

std::string EndX11TakeOver(SDL_Window* pWindow)
{
    if (g_eTakeOver != ETakeOver::Running)
        return std::string();
    SDL_SysWMinfo info;
    const bool bX11 = X11InfoOf(pWindow, &info);
    // Errors come back asynchronously: only once the server has answered
    // every request made so far is it known that none failed.
    if (bX11)
        XSync(info.info.x11.display, False);
    if (bX11 && !g_bTakeOverError) {
        XSetErrorHandler(g_pfnBeforeTakeOver);
        g_eTakeOver = ETakeOver::Idle;
        return std::string();
    }
    g_eTakeOver = ETakeOver::Failed;
    if (!g_bTakeOverError)
        return std::string();
    const XErrorEvent& error = g_takeOverError;
    if ((error.error_code == BadWindow || error.error_code == BadDrawable) && error.resourceid == g_takenOver)
        return "the window was destroyed while the viewer took it over";
    char szError[160] = "";
    XGetErrorText(error.display, error.error_code, szError, sizeof szError);
    char szRequest[80] = "";
    XGetErrorDatabaseText(error.display, "XRequest", std::to_string(error.request_code).c_str(), "", szRequest,
                          sizeof szRequest);
    const std::string strRequest = *szRequest ? szRequest : "request " + std::to_string(error.request_code);
    return "the X server refused " + strRequest + ": " + szError;
}

namespace {

// The windows a property of type WINDOW or ATOM on window holds.
std::vector<unsigned long> ListProperty(Display* pDisplay, Window window, const char* pszName, Atom type)
{
    std::vector<unsigned long> values;
    Atom typeGot = None;
    int nFormat = 0;
    unsigned long nItems = 0, nLeft = 0;
    unsigned char* pData = nullptr;
    const Atom property = XInternAtom(pDisplay, pszName, False);
    if (XGetWindowProperty(pDisplay, window, property, 0, 4096, False, type, &typeGot, &nFormat, &nItems, &nLeft,
                           &pData) == Success &&
        pData != nullptr && typeGot == type && nFormat == 32) {
        const unsigned long* pItems = reinterpret_cast<const unsigned long*>(pData);
        values.assign(pItems, pItems + nItems);
    }
    if (pData != nullptr)
        XFree(pData);
    return values;
}

} // namespace

bool X11ManagerDoesFullScreen(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    if (!X11InfoOf(pWindow, &info))
        return true;
    Display* pDisplay = info.info.x11.display;
    const Window root = DefaultRootWindow(pDisplay);
    // The manager's own window names itself too, so a stale name left by
    // a manager that has gone is not taken for one that runs.
    const std::vector<unsigned long> check = ListProperty(pDisplay, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1)
        return false;
    const XErrorHandler pfnBefore = XSetErrorHandler(NoteProbeError);
    g_bProbeError = false;
    const std::vector<unsigned long> self = ListProperty(pDisplay, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    XSync(pDisplay, False);
    XSetErrorHandler(pfnBefore);
    if (g_bProbeError || self != check)
        return false;
    const std::vector<unsigned long> supported = ListProperty(pDisplay, root, "_NET_SUPPORTED", XA_ATOM);
    const Atom fullScreen = XInternAtom(pDisplay, "_NET_WM_STATE_FULLSCREEN", False);
    return std::find(supported.begin(), supported.end(), fullScreen) != supported.end();
}

bool X11AskFullScreen(SDL_Window* pWindow, bool bFullScreen)
{
    SDL_SysWMinfo info;
    if (!X11InfoOf(pWindow, &info))
        return false;
    Display* pDisplay = info.info.x11.display;
    const Window window = info.info.x11.window;
    const Atom state = XInternAtom(pDisplay, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(pDisplay, "_NET_WM_STATE_FULLSCREEN", False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, window, &attributes))
        return false;
    if (attributes.map_state == IsUnmapped) {
        // Not shown yet: the manager reads the state when it is.
        if (bFullScreen)
            XChangeProperty(pDisplay, window, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&fullScreen), 1);
        else
            XDeleteProperty(pDisplay, window, state);
    } else {
        // Shown: the manager is asked, as the desktop's conventions say.
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = bFullScreen ? 1 : 0; // add, remove
        event.xclient.data.l[1] = static_cast<long>(fullScreen);
        event.xclient.data.l[3] = 1; // from an application
        XSendEvent(pDisplay, DefaultRootWindow(pDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
    XFlush(pDisplay);
    return true;
}

bool WatchForeignWindow(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    if (!X11InfoOf(pWindow, &info) || !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    // Events of a window go to every client that asks for them, so asking
    // takes nothing from the owner. Its destruction is watched as ours is.
    XSelectInput(info.info.x11.display, info.info.x11.window,
                 attributes.your_event_mask | StructureNotifyMask | ExposureMask);
    XFlush(info.info.x11.display);
    WatchX11Window(pWindow);
    return true;
}

bool SetX11WindowTitle(SDL_Window* pWindow, const char* pszUtf8)
{
    SDL_SysWMinfo info;
    if (!X11InfoOf(pWindow, &info))
        return false;
    Display* pDisplay = info.info.x11.display;
    const Window window = info.info.x11.window;
    const Atom nNetWmName = XInternAtom(pDisplay, "_NET_WM_NAME", False);
    const Atom nUtf8String = XInternAtom(pDisplay, "UTF8_STRING", False);
    const std::string strUtf8 = pszUtf8;
    XChangeProperty(pDisplay, window, nNetWmName, nUtf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strUtf8.data()), static_cast<int>(strUtf8.size()));
    // One '-' for each character beyond ASCII: its lead byte.
    std::string strAscii;
    for (const char c : strUtf8) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x80)
            strAscii += c;
        else if ((b & 0xC0) == 0xC0)
            strAscii += '-';
    }
    XChangeProperty(pDisplay, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strAscii.data()), static_cast<int>(strAscii.size()));
    XFlush(pDisplay);
    return true;
}
