#pragma once

// How SDL's keys and mouse state become the framework's virtual-key codes
// and MK_* bits. Pure functions: they need no display.

#include "framework/wnd.h"

#include <SDL.h>

// The virtual-key code of a key, or 0 for a key the framework has no name
// for. The digit row goes by position, so that it gives '0'..'9' on every
// layout; letters go by the layout's letter, whatever Shift or Caps Lock
// say, and by position on layouts without Latin letters; keypad digits give
// VK_NUMPAD0..9.
UINT VirtualKeyFromSdl(const SDL_Keysym& keysym);

// The MK_* bits of SDL's mouse button state and keyboard modifiers.
UINT MouseFlagsFromSdl(Uint32 nButtons, Uint16 nModifiers);

// The character a text-input event typed, for WM_CHAR: printable ASCII
// only, one character an event; 0 for anything else.
UINT CharacterFromSdlText(const char* pszText);
