// The viewer: a full-screen window on the desktop, drawn every 5 ms until
// Escape or the desktop closes it.

#include <cstdio>
#include <new>

#include "app/screenshot.h"
#include "app/viewer_app.h"
#include "platform/sdl_backend.h"
#include "png_file.h"

CViewerApp theApp;

int main()
{
    // The application reports its own start-up failures; this catches what
    // runs out before it (the desktop) or after it (the loop), so that the
    // program still ends with a message and status 1, not an abort.
    thePictureWriter = WritePng;
    try {
        CSdlDesktop desktop;
        return RunWinApp();
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: out of memory\n", stderr);
        return 1;
    }
}
