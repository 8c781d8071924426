// The viewer: full screen by default, or a window, or a screen saver's
// window (vexlor --help tells how), drawn every 5 ms until Escape or the
// desktop closes it.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/command_line.h"
#include "app/options.h"
#include "app/picture_export.h"
#include "app/picture_saver.h"
#include "app/picture_thread.h"
#include "app/screenshot.h"
#include "app/standard_output.h"
#include "app/viewer/viewer_app.h"
#include "framework/wnd_abrupt_end.h"
#include "io/png_file.h"
#include "io/vector_files.h"
#include "platform/sdl/sdl_backend.h"

CViewerApp theApp;

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArgument = 2;

int Run(int argc, char** argv)
{
    std::string strError;
    if (!ParseViewerOptions(argc - 1, argv + 1, std::getenv("XSCREENSAVER_WINDOW"), &theApp.m_options, &strError)) {
        std::fputs(RefusalLine("vexlor", strError).c_str(), stderr);
        return kExitBadArgument;
    }
    // A lost write is told when standard output is closed, at the end.
    if (theApp.m_options.m_bHelp || theApp.m_options.m_bVersion) {
        WriteStandardOutput(theApp.m_options.m_bHelp ? ViewerUsage() : ViewerVersion());
        return 0;
    }
    if (theApp.m_options.m_bListFigures) {
        WriteStandardOutput(FigureListing());
        return 0;
    }

    // Pictures are written off the window's thread; the window waits for
    // them before it goes, and this saver outlives it.
    CPictureThread pictureThread;
    const CUsePictureSaver useThread(&pictureThread);
    // Should the display go, the pictures still being written are
    // finished and told before the program ends.
    SetBeforeAbruptEnd([] { FinishAndPrintPictures(thePictureSaver); });
    CSdlDesktop desktop;
    return RunWinApp();
}

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe on standard output makes a print fail, with a message
    // at the end, instead of killing the viewer.
    IgnoreBrokenPipes();
    thePictureWriter = WritePng;
    // Shift+F12, Ctrl+F12 and M save whole files made in memory; the PDF
    // is drawn by cairo, which only the desktop programs link.
    theFileWriter = WriteWholeFile;
    thePdfFormatter = FormatPdf;
    // The application reports its own start-up failures; this catches what
    // runs out before it (the desktop) or after it (the loop), so that the
    // program still ends with a message and status 1, not an abort.
    int nStatus = kExitFailed;
    try {
        nStatus = Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: out of memory\n", stderr);
    }
    // Whatever was printed (the help, the version, the list of figures, the
    // paths of pictures) and lost is a failure, said once.
    if (!CloseStandardOutput("vexlor", nStatus == 0) && nStatus == 0)
        nStatus = kExitFailed;
    return nStatus;
}
