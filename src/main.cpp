// The viewer: full screen by default, or a window, or a screen saver's
// window (vexlor --help tells how), drawn every 5 ms until Escape or the
// desktop closes it.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/options.h"
#include "app/picture_saver.h"
#include "app/screenshot.h"
#include "app/viewer_app.h"
#include "picture_thread.h"
#include "platform/sdl_backend.h"
#include "platform/wnd_abrupt_end.h"
#include "png_file.h"

CViewerApp theApp;

namespace {

constexpr int kExitBadArgument = 2;

// Help and version go to standard output; a write that fails (a closed
// pipe, a full disk) is a failure, not a silent success.
int Print(const std::string& strText)
{
    if (std::fputs(strText.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("vexlor: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The application reports its own start-up failures; this catches what
    // runs out before it (the desktop) or after it (the loop), so that the
    // program still ends with a message and status 1, not an abort.
    thePictureWriter = WritePng;
    try {
        std::string strError;
        if (!ParseViewerOptions(argc - 1, argv + 1, std::getenv("XSCREENSAVER_WINDOW"), &theApp.m_options,
                                &strError)) {
            std::fprintf(stderr, "vexlor: %s (try 'vexlor --help')\n", strError.c_str());
            return kExitBadArgument;
        }
        if (theApp.m_options.m_bHelp)
            return Print(ViewerUsage());
        if (theApp.m_options.m_bVersion)
            return Print(ViewerVersion());

        // Pictures are written off the window's thread; the window waits for
        // them before it goes, and this saver outlives it.
        CPictureThread pictureThread;
        const CUsePictureSaver useThread(&pictureThread);
        // Should the display go, the pictures still being written are
        // finished and told before the program ends.
        SetBeforeAbruptEnd([] { FinishAndPrintPictures(thePictureSaver); });
        CSdlDesktop desktop;
        return RunWinApp();
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: out of memory\n", stderr);
        return 1;
    }
}
