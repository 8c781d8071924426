// The viewer: a full-screen window on the desktop, drawn every 5 ms until
// Escape or the desktop closes it.

#include "app/viewer_app.h"
#include "platform/sdl_backend.h"

CViewerApp theApp;

int main()
{
    CSdlDesktop desktop;
    return RunWinApp();
}
