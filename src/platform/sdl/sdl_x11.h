#pragma once

// What the SDL backend does about X11 itself, where SDL's own handling
// would leave the viewer hanging or end it unannounced:
// - a lost connection to the X server (killed, restarted, the client
//   killed) ends the program at once with a message and status 1; nothing
//   may touch the dead connection afterwards, and the usual way out would
//   (SDL destroying the window waits for the server's answer for ever);
// - a window destroyed by another client is not an error: its errors are
//   ignored and the backend hears that it is gone, to close it.
// - a window of another program (a screen saver's) that SDL takes over
//   gets none of its events asked for by SDL, so the backend asks for its
//   size changes itself, and first makes sure that it exists and has
//   pixels; an X error while taking it over (the window destroyed in the
//   meantime, or one SDL cannot draw in) is caught and told in one line,
//   where Xlib's own handler would print its report and end the program.
// The handlers do nothing unless SDL's video runs on X11.

#include <SDL.h>

#include <cstdint>
#include <string>

// Installs Xlib's handlers; call before SDL's video starts.
void GuardX11Errors();
// Makes sure of them and asks SDL for X events; call once SDL's video has
// started (does nothing when it runs on anything but X11).
void GuardX11Display();
// Watches a new window of ours.
void WatchX11Window(SDL_Window* pWindow);
// Whether another client destroyed the window.
bool IsX11WindowGone(SDL_Window* pWindow);
// Readies a window another client destroyed for SDL_DestroyWindow: SDL
// hides a window it believes shown by waiting for its UnmapNotify, which
// for a destroyed window may have come and gone already (or never come),
// and would wait for ever; one is put at the head of Xlib's queue for it.
void PrepareGoneX11WindowEnd(SDL_Window* pWindow);
// Takes note of a window destroyed as an X event of SDL_SYSWMEVENT says.
void NoteX11Event(const SDL_SysWMmsg* pMsg);
// The depth of the window's pixels in bits, 0 when it is not an X window.
int X11DepthOf(SDL_Window* pWindow);
// Why nWindowId cannot be drawn in, empty when it can as far as can be told
// beforehand: it names no window on the X display SDL uses, or a window
// that has no pixels (input only). Empty too when SDL's video does not run
// on X11, leaving the answer to SDL.
std::string ForeignWindowProblem(uint64_t nWindowId);
// The window's id as X tools print it, with its decimal form: "0x200001
// (2097153)".
std::string X11WindowName(uint64_t nWindowId);
// Brackets the take-over of another program's window: from Begin on, an X
// error is noted instead of ending the program. End waits for the server's
// answer to every request made so far on pWindow's display and returns
// what the first error was ("the X server refused X_CreateGC:
// BadMatch ..."), empty when there was none. After a failed take-over
// (an error, or no pWindow) errors stay noted and quiet: the program is on
// its way out, having said why.
void BeginX11TakeOver(uint64_t nWindowId);
std::string EndX11TakeOver(SDL_Window* pWindow);
// Whether a window manager runs that puts pWindow in full screen when asked
// (it names itself on the root window, as managers that follow the
// desktop's common conventions do, and lists _NET_WM_STATE_FULLSCREEN).
// Without one, asking does nothing and the program must cover the screen
// itself. True when pWindow is not an X window, leaving it to SDL.
bool X11ManagerDoesFullScreen(SDL_Window* pWindow);
// Asks the window manager to put pWindow in full screen, or to take it out,
// through the window's _NET_WM_STATE (SDL's own full screen is not used:
// it misreads a full-screen window that another client destroys). The
// manager then places the window and SDL hears its new size. False when
// pWindow is not an X window.
bool X11AskFullScreen(SDL_Window* pWindow, bool bFullScreen);
// Asks the X server for the size changes and exposures of pWindow, a
// window SDL took over from another program, so that SDL reports them.
// Input stays with the window's owner. False when it is not an X window.
bool WatchForeignWindow(SDL_Window* pWindow);
// Gives pWindow, an X window of ours, the title pszUtf8 as desktops read
// it: _NET_WM_NAME in UTF-8, and WM_NAME with every letter beyond ASCII as
// '-' for window managers that read only that. SDL converts a title through
// the C library's locale, which in a program that sets none is "C", and so
// leaves a title with a dash or any letter beyond ASCII unset. False when
// it is not an X window.
bool SetX11WindowTitle(SDL_Window* pWindow, const char* pszUtf8);
