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
//   size changes itself, and first makes sure that it exists.
// The handlers do nothing unless SDL's video runs on X11.

#include <SDL.h>

#include <cstdint>

// Installs Xlib's handlers; call before SDL's video starts.
void GuardX11Errors();
// Makes sure of them and asks SDL for X events; call once SDL's video has
// started (does nothing when it runs on anything but X11).
void GuardX11Display();
// Watches a new window of ours.
void WatchX11Window(SDL_Window* pWindow);
// Whether another client destroyed the window.
bool IsX11WindowGone(SDL_Window* pWindow);
// Takes note of a window destroyed as an X event of SDL_SYSWMEVENT says.
void NoteX11Event(const SDL_SysWMmsg* pMsg);
// The depth of the window's pixels in bits, 0 when it is not an X window.
int X11DepthOf(SDL_Window* pWindow);
// Whether nWindowId names a window on the X display SDL uses: SDL (through
// Xlib) would end the program on an id that names none. True when SDL's
// video does not run on X11, leaving the answer to SDL.
bool ForeignWindowExists(uint64_t nWindowId);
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
