#pragma once

// What the SDL backend does about X11 itself, where SDL's own handling
// would leave the viewer hanging or end it unannounced:
// - a lost connection to the X server (killed, restarted, the client
//   killed) ends the program at once with a message and status 1; nothing
//   may touch the dead connection afterwards, and the usual way out would
//   (SDL destroying the window waits for the server's answer for ever);
// - a window destroyed by another client is not an error: its errors are
//   ignored and the backend hears that it is gone, to close it.
// The handlers do nothing unless SDL's video runs on X11.

#include <SDL.h>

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
