// A bare X window made by a program other than the viewer, as a screen
// saver makes one, for the viewer to draw into with --window-id:
//   bare_window WIDTH HEIGHT NAME [input-only]
// prints the window's id on standard output and keeps the window until it
// is ended. It asks for no input, so the viewer may ask for all of it.
// With input-only the window is of the class that has no pixels at all
// (InputOnly), which no program can draw in.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool bInputOnly = argc == 5 && std::strcmp(argv[4], "input-only") == 0;
    if (argc != 4 && !bInputOnly) {
        std::fprintf(stderr, "usage: bare_window WIDTH HEIGHT NAME [input-only]\n");
        return 2;
    }
    const int nWidth = std::atoi(argv[1]);
    const int nHeight = std::atoi(argv[2]);
    if (nWidth < 1 || nHeight < 1) {
        std::fprintf(stderr, "bare_window: bad size %sx%s\n", argv[1], argv[2]);
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "bare_window: cannot open the display\n");
        return 1;
    }
    const int nScreen = DefaultScreen(pDisplay);
    // A grey background, so that a window the viewer never drew in is told
    // from one it drew black.
    const Window window = bInputOnly ? XCreateWindow(pDisplay, RootWindow(pDisplay, nScreen), 0, 0, nWidth, nHeight, 0,
                                                     0, InputOnly, CopyFromParent, 0, nullptr)
                                     : XCreateSimpleWindow(pDisplay, RootWindow(pDisplay, nScreen), 0, 0, nWidth,
                                                           nHeight, 0, 0, 0x808080);
    XStoreName(pDisplay, window, argv[3]);
    XMapWindow(pDisplay, window);
    XSync(pDisplay, False);
    std::printf("%lu\n", static_cast<unsigned long>(window));
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(pDisplay, &event);
    }
}
