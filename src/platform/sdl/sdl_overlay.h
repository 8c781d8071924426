#pragma once

// The help panel, the status line and the notes the SDL backend draws over a window's
// picture (CWndOverlay), in the system's DejaVu Sans through SDL_ttf. They
// are drawn onto what goes to the screen (SDL's window surface, or a
// surface over the backend's own image), after the window's pixels were
// copied into it, so the pixels themselves never hold them.

#include "framework/wnd_backend.h"

#include <SDL.h>

// Draws what of the overlay shows at nNowMs onto the surface and returns
// the bounds of what it drew (empty: nothing; they may reach beyond the
// surface). The first call opens the font; when it cannot, a message says
// why on stderr once, and nothing is drawn.
SDL_Rect DrawSdlOverlay(SDL_Surface* pSurface, const CWndOverlay& overlay, uint64_t nNowMs);

// Closes the font and SDL_ttf, if they were opened.
void CloseSdlOverlay();
