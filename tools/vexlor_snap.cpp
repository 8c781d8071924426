// vexlor-snap: runs the viewer, the very window the desktop gets, on a
// screen in memory, feeds it a script of the user's own inputs and writes
// what the screen shows as PNG files. Every run is repeatable: time passes
// only as frames are asked for.

#include <cstdio>
#include <string>

#include "app/viewer_app.h"
#include "figures/figure_table.h"
#include "platform/headless.h"
#include "png_file.h"
#include "snap_script.h"

// The viewer keeps the camera in a global, so one viewer runs per process.
CViewerApp theApp;

namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadArgument = 2;

int WriteScreen(const CHeadlessScreen& screen, const std::string& strPath)
{
    const CBitmap* pScreen = screen.Screen();
    if (pScreen == nullptr) {
        std::fprintf(stderr, "vexlor-snap: cannot write %s: the viewer has closed\n", strPath.c_str());
        return kExitWriteFailed;
    }
    std::string strError;
    if (!WritePng(strPath.c_str(), pScreen->Pixels(), pScreen->Width(), pScreen->Height(), false, &strError)) {
        std::fprintf(stderr, "vexlor-snap: %s\n", strError.c_str());
        return kExitWriteFailed;
    }
    return 0;
}

// One line per figure in slot order, for scripts that name files or cases
// after the figures: key, file name, display name, separated by tabs.
int ListFigures()
{
    for (const CFigureTableRow& row : kFigureTable)
        std::printf("%c\t%s\t%s\n", row.m_cKey, row.m_pszFileName, row.m_pszName);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "vexlor-snap: cannot write the list of figures to standard output\n");
        return kExitWriteFailed;
    }
    return 0;
}

int RunScript(const CSnapCommand& command, CHeadlessScreen& screen)
{
    screen.RunUntilIdle();
    for (const CSnapStep& step : command.m_steps) {
        switch (step.m_eKind) {
        case ESnapStep::Key:
            for (int i = 0; i < step.m_nCount; ++i)
                screen.PostKeyDown(step.m_nCode);
            screen.RunUntilIdle();
            break;
        case ESnapStep::Move:
            screen.PostMouseMove(step.m_nFlags, step.m_nX, step.m_nY);
            screen.RunUntilIdle();
            break;
        case ESnapStep::Frames:
            screen.RunFrames(step.m_nCount);
            break;
        case ESnapStep::Snap:
            screen.RunFrames(command.m_nSettleFrames);
            if (int nStatus = WriteScreen(screen, step.m_strPath))
                return nStatus;
            break;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    CSnapCommand command;
    std::string strError;
    if (!ParseSnapCommand(argc - 1, argv + 1, &command, &strError)) {
        std::fprintf(stderr, "vexlor-snap: %s\nTry 'vexlor-snap --help'.\n", strError.c_str());
        return kExitBadArgument;
    }
    if (command.m_bHelp) {
        std::fputs(kSnapUsage, stdout);
        return 0;
    }
    if (command.m_bListFigures)
        return ListFigures();

    CHeadlessScreen screen(command.m_nWidth, command.m_nHeight);
    if (!theApp.InitInstance())
        return 1;
    return RunScript(command, screen);
}
