#include "platform/sdl_x11.h"

#include "platform/wnd_abrupt_end.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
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

bool Contains(const std::vector<Window>& windows, Window window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool X11InfoOf(SDL_Window* pWindow, SDL_SysWMinfo* pInfo)
{
    SDL_VERSION(&pInfo->version);
    return pWindow != nullptr && SDL_GetWindowWMInfo(pWindow, pInfo) && pInfo->subsystem == SDL_SYSWM_X11;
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
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (pszDriver == nullptr || std::strcmp(pszDriver, "x11") != 0)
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

bool ForeignWindowExists(uint64_t nWindowId)
{
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (pszDriver == nullptr || std::strcmp(pszDriver, "x11") != 0)
        return true;
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return true;
    // On a connection of its own, with a handler of its own that is put
    // back before anything else talks to the server.
    g_bProbeError = false;
    const XErrorHandler pfnBefore = XSetErrorHandler(NoteProbeError);
    XWindowAttributes attributes;
    const bool bGot = XGetWindowAttributes(pDisplay, static_cast<Window>(nWindowId), &attributes) != 0;
    XSync(pDisplay, False);
    XSetErrorHandler(pfnBefore);
    XCloseDisplay(pDisplay);
    return bGot && !g_bProbeError;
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
