// Destroys the window the viewer is about to take over at the worst moment:
// after the viewer has checked that it exists and before SDL takes it over.
// Loaded with LD_PRELOAD into vexlor --window-id, it stands in for
// SDL_CreateWindowFrom: it destroys the window named by the id from a
// connection of its own, waits until the server has done so, and then hands
// the call on to SDL's own (found with dlsym(RTLD_NEXT)). Any X window may
// be destroyed by any client, so this is what a screen saver that closes its
// window during the viewer's start does, only always at the same moment.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE // RTLD_NEXT
#endif
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdint>

using CreateWindowFromFn = void* (*)(const void*);

extern "C" void* SDL_CreateWindowFrom(const void* pData)
{
    const auto pfnReal = reinterpret_cast<CreateWindowFromFn>(dlsym(RTLD_NEXT, "SDL_CreateWindowFrom"));
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay != nullptr) {
        XDestroyWindow(pDisplay, static_cast<Window>(reinterpret_cast<uintptr_t>(pData)));
        XSync(pDisplay, False);
        XCloseDisplay(pDisplay);
    }
    return pfnReal != nullptr ? pfnReal(pData) : nullptr;
}
