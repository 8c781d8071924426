/*
 * Turns SDL key, mouse-button and text-input data into the framework's virtual-key codes, MK_*
 * flags and WM_CHAR characters. The functions keep no state and are independent of one another.
 */
#include "platform/sdl/sdl_input.h"

UINT VirtualKeyFromSdl(const SDL_Keysym& keysym)
{
    SDL_Scancode nScan = keysym.scancode;
    SDL_Keycode nKey = keysym.sym;
    // SDL numbers the digit rows 1..9 then 0, both on the main keyboard
    // and on the keypad.
    if (nScan >= SDL_SCANCODE_1 && nScan <= SDL_SCANCODE_0)
        return nScan == SDL_SCANCODE_0 ? '0' : '1' + (nScan - SDL_SCANCODE_1);
    // The keypad runs KP_1..KP_9 then KP_0, so KP_3 gives VK_NUMPAD0 + 1 + 2, which is VK_NUMPAD3,
    // and KP_0 gives VK_NUMPAD0.
    if (nScan >= SDL_SCANCODE_KP_1 && nScan <= SDL_SCANCODE_KP_0)
        return VK_NUMPAD0 + (nScan == SDL_SCANCODE_KP_0 ? 0 : 1 + (nScan - SDL_SCANCODE_KP_1));
    // SDL's letter keycodes are lowercase whatever Shift says, so SDLK_c gives 'A' + 2, which is
    // 'C'.
    if (nKey >= SDLK_a && nKey <= SDLK_z)
        return 'A' + (nKey - SDLK_a);
    // A letter-block key whose keycode is a non-ASCII character, and not one made from a scancode,
    // falls back to its position: its scancode gives 'A'..'Z'.
    if (nScan >= SDL_SCANCODE_A && nScan <= SDL_SCANCODE_Z && (nKey & SDLK_SCANCODE_MASK) == 0 && nKey > 0x7F)
        return 'A' + (nScan - SDL_SCANCODE_A);
    // '[' and ']' by their place too: other layouts write other letters there.
    if (nScan == SDL_SCANCODE_LEFTBRACKET && (nKey == SDLK_LEFTBRACKET || nKey > 0x7F))
        return VK_OEM_4;
    if (nScan == SDL_SCANCODE_RIGHTBRACKET && (nKey == SDLK_RIGHTBRACKET || nKey > 0x7F))
        return VK_OEM_6;
    // Any key not listed here gives 0.
    switch (nKey) {
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_F1:
        return VK_F1;
    case SDLK_F12:
        return VK_F12;
    case SDLK_F11:
        return VK_F11;
    default:
        return 0;
    }
}

// Only the left and right buttons and Shift set bits; other buttons and modifiers are dropped.
UINT MouseFlagsFromSdl(Uint32 nButtons, Uint16 nModifiers)
{
    UINT nFlags = 0;
    if (nButtons & SDL_BUTTON_LMASK)
        nFlags |= MK_LBUTTON;
    if (nButtons & SDL_BUTTON_RMASK)
        nFlags |= MK_RBUTTON;
    if (nModifiers & KMOD_SHIFT)
        nFlags |= MK_SHIFT;
    return nFlags;
}

UINT CharacterFromSdlText(const char* pszText)
{
    // Names and diagrams are plain ASCII; one character an event, as a
    // keyboard types them.
    const unsigned char c = static_cast<unsigned char>(pszText[0]);
    // An empty string stops at c < 0x20 before pszText[1] is read; any UTF-8 lead byte is 0x80 or
    // above and gives 0.
    if (c < 0x20 || c >= 0x7F || pszText[1] != '\0')
        return 0;
    return c;
}
