// vexlor-snap: runs the viewer, the very window the desktop gets, on a
// screen in memory, feeds it a script of the user's own inputs and writes
// what the screen shows as PNG files. Every run is repeatable: time passes
// only as frames are asked for.

#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"
#include "app/standard_output.h"
#include "app/view_string.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "base/quoted_text.h"
#include "figures/elements.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"
#include "icon_picture.h"
#include "io/model_files.h"
#include "io/png_file.h"
#include "io/safe_file.h"
#include "io/vector_files.h"
#include "io/webp_animation.h"
#include "platform/headless/headless.h"
#include "snap_progress.h"
#include "snap_script.h"
#include "vexlor_version.h"

// The viewer keeps the camera in a global, so one viewer runs per process.
CViewerApp theApp;

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArgument = 2;

// The view of the picture on the screen, which every picture written
// carries; "" once the viewer has closed.
std::string ShownViewString()
{
    CViewerWnd* pWnd = theApp.m_pViewerWnd;
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return std::string();
    return FormatViewString(pWnd->ShownView());
}

// Writes the screen, or with nIconSize > 0 a menu icon of it.
int WriteScreen(const CHeadlessScreen& screen, const std::string& strPath, int nIconSize, CSnapProgress& progress)
{
    const CBitmap* pScreen = screen.Screen();
    if (pScreen == nullptr) {
        progress.Clear();
        std::fprintf(stderr, "vexlor-snap: cannot write %s: the viewer has closed\n", PrintableText(strPath).c_str());
        return kExitFailed;
    }
    progress.Writing(strPath);
    std::string strError;
    bool bWritten = false;
    if (nIconSize > 0) {
        const std::vector<uint32_t> icon =
            nIconSize <= kSmallIconSize
                ? MakeSmallIconPicture(nIconSize)
                : MakeIconPicture(pScreen->Pixels(), pScreen->Width(), pScreen->Height(), nIconSize);
        bWritten = WritePng(strPath.c_str(), icon.data(), nIconSize, nIconSize, true, &strError);
    } else {
        // A menu icon is a scaled part of the screen, no view's picture;
        // a snap is exactly one, and carries it.
        const std::string strView = ShownViewString();
        bWritten = WritePng(strPath.c_str(), pScreen->Pixels(), pScreen->Width(), pScreen->Height(), false, &strError,
                            strView.c_str());
    }
    if (!bWritten) {
        progress.Clear();
        std::fprintf(stderr, "vexlor-snap: %s\n", PrintableText(strError).c_str());
        return kExitFailed;
    }
    progress.Written();
    return 0;
}

// Writes the picture on the screen as a vector picture, or the figure
// shown as a model (an OBJ with its materials beside it).
int WriteExport(const CSnapStep& step, const CModelOptions& model, CSnapProgress& progress)
{
    const auto Fail = [&](const std::string& strWhy) {
        progress.Clear();
        std::fprintf(stderr, "vexlor-snap: %s\n", strWhy.c_str());
        return kExitFailed;
    };
    CViewerWnd* pWnd = theApp.m_pViewerWnd;
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return Fail("cannot write " + step.m_strPath + ": the viewer has closed");
    progress.Writing(step.m_strPath);
    std::string strMtlPath, strMtlName;
    if (step.m_eExport == EExportKind::Obj && step.m_strPath != "-") {
        const size_t nSlash = step.m_strPath.rfind('/');
        const size_t nDot = step.m_strPath.rfind('.');
        const bool bExtension = nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash);
        strMtlPath = (bExtension ? step.m_strPath.substr(0, nDot) : step.m_strPath) + ".mtl";
        strMtlName = nSlash == std::string::npos ? strMtlPath : strMtlPath.substr(nSlash + 1);
    }
    std::string strBytes, strError;
    if (!pWnd->FormatShownExport(step.m_eExport, model, strMtlName.empty() ? nullptr : strMtlName.c_str(), &strBytes,
                                 &strError))
        return Fail("cannot write " + step.m_strPath + ": " + strError);
    if (!strMtlPath.empty() && !WriteWholeFile(strMtlPath.c_str(), FormatMtl(), &strError))
        return Fail(strError);
    if (!WriteWholeFile(step.m_strPath.c_str(), strBytes, &strError))
        return Fail(strError);
    progress.Written();
    return 0;
}

// The figure's numbers, a line each: name, diagram, vertices and edges
// before the edges are cut into arcs, the edge's chord at circumradius 1,
// the segments per edge, and the faces and cells ("-" for a figure made of
// circles, which has none).
int Describe(const CFigureChoice& figure)
{
    std::string strName, strDiagram = "-";
    int nVertices = 0, nEdges = 0, nSegments = 0;
    double dChord = 0.0;
    CFigureElements elements;
    if (figure.m_nSlot >= 0) {
        const CFigureTableRow& row = kFigureTable[figure.m_nSlot];
        const std::unique_ptr<CFigure> pFigure(row.m_pfnBuild());
        strName = row.m_pszName;
        nVertices = pFigure->m_nBaseVertices;
        nEdges = pFigure->m_nBaseEdges;
        nSegments = pFigure->m_nSegments;
        // Base edge 0 keeps its to end; its from end is where its chain's
        // first piece starts.
        const CEdge& base = pFigure->m_pEdges[0];
        const CVertex* pFrom = nSegments > 1 ? pFigure->m_pEdges[nEdges].m_pFrom : base.m_pFrom;
        double dSum = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double d = static_cast<double>(pFrom->m_fModel[k]) - base.m_pTo->m_fModel[k];
            dSum += d * d;
        }
        dChord = std::sqrt(dSum);
        SlotElements(figure.m_nSlot, *pFigure, &elements);
    } else {
        const CUniformChoice& choice = figure.m_uniform;
        CUniformShape shape;
        std::string strError;
        if (!BuildUniformShape(choice, &shape, &strError)) {
            std::fprintf(stderr, "vexlor-snap: --describe: %s\n", PrintableText(strError).c_str());
            return kExitBadArgument;
        }
        strName = choice.m_strName;
        strDiagram = choice.m_strDiagram;
        nVertices = shape.Vertices();
        nEdges = shape.Edges();
        dChord = shape.Chord();
        nSegments = SegmentsForChord(dChord);
        FamilyElements(choice, shape, &elements);
    }
    char szChord[32];
    std::snprintf(szChord, sizeof szChord, "%.6f", dChord);
    // A lost write is told when standard output is closed, at the end.
    WriteStandardOutput("name: " + strName + "\ndiagram: " + strDiagram + "\nvertices: " + std::to_string(nVertices) +
                        "\nedges: " + std::to_string(nEdges) + "\nedge chord: " + szChord +
                        "\nsegments: " + std::to_string(nSegments) + "\nfaces: " + ElementCount(elements, false) +
                        "\ncells: " + ElementCount(elements, true) + "\n");
    return 0;
}

// Shows the figure a figure: step names: one of the twelve by its key, as
// a user would; one of the family through the window, as PageDown does.
int ShowFigure(const CSnapStep& step, CHeadlessScreen& screen)
{
    if (step.m_nCode != 0) {
        screen.PostKeyDown(step.m_nCode);
        screen.RunUntilIdle();
        return 0;
    }
    if (screen.Screen() == nullptr || theApp.m_pViewerWnd == nullptr) {
        std::fprintf(stderr, "vexlor-snap: cannot show %s: the viewer has closed\n",
                     QuotedText(step.m_strPath).c_str());
        return kExitFailed;
    }
    std::string strError;
    if (!theApp.m_pViewerWnd->ShowUniformFigure(step.m_uniform, &strError)) {
        std::fprintf(stderr, "vexlor-snap: cannot show %s: %s\n", QuotedText(step.m_strPath).c_str(),
                     PrintableText(strError).c_str());
        return kExitFailed;
    }
    screen.RunUntilIdle();
    return 0;
}

// Thins the figure shown as an edges: or cap: step says.
int Thin(const CSnapStep& step, CHeadlessScreen& screen)
{
    if (screen.Screen() == nullptr || theApp.m_pViewerWnd == nullptr) {
        std::fprintf(stderr, "vexlor-snap: cannot thin the figure: the viewer has closed\n");
        return kExitFailed;
    }
    if (step.m_eKind == ESnapStep::Cap) {
        theApp.m_pViewerWnd->SetDepthCap(step.m_nCount != 0, step.m_fValue);
    } else {
        std::string strError;
        if (!theApp.m_pViewerWnd->ThinEdges(step.m_nCode, &strError)) {
            std::fprintf(stderr, "vexlor-snap: cannot thin the figure: %s\n", strError.c_str());
            return kExitFailed;
        }
    }
    screen.RunUntilIdle();
    return 0;
}

// Draws the frames one at a time, so that a long run can say where it is;
// time in the viewer passes exactly as in one call for them all.
void RunFrames(CHeadlessScreen& screen, int nFrames, CSnapProgress& progress)
{
    for (int i = 0; i < nFrames; ++i) {
        if (screen.RunFrames(1) == 0)
            break;
        progress.FramesDrawn(1);
    }
}

// Draws nFrames frames and writes each as a frame of an animated WebP:
// frame k is the screen after k frames, as a snap after k frames has it.
int WriteAnimation(CHeadlessScreen& screen, const std::string& strPath, int nFrames, int nDelayMs,
                   CSnapProgress& progress)
{
    const auto Fail = [&](const std::string& strWhy) {
        progress.Clear();
        std::fprintf(stderr, "vexlor-snap: %s\n", PrintableText(strWhy).c_str());
        return kExitFailed;
    };
    const CBitmap* pScreen = screen.Screen();
    if (pScreen == nullptr)
        return Fail("cannot write " + strPath + ": the viewer has closed");
    CWebpAnimation animation;
    std::string strError;
    if (!animation.Begin(pScreen->Width(), pScreen->Height(), nDelayMs, &strError))
        return Fail("cannot write " + strPath + ": " + strError);
    for (int i = 0; i < nFrames; ++i) {
        if (screen.RunFrames(1) == 0 || (pScreen = screen.Screen()) == nullptr)
            return Fail("cannot write " + strPath + ": the viewer has closed");
        progress.FramesDrawn(1);
        if (!animation.AddFrame(pScreen->Pixels(), &strError))
            return Fail("cannot write " + strPath + ": " + strError);
    }
    progress.Writing(strPath);
    if (!animation.Finish(strPath.c_str(), &strError))
        return Fail(strError);
    progress.Written();
    return 0;
}

bool WritesPicture(const CSnapStep& step)
{
    return step.m_eKind == ESnapStep::Snap || step.m_eKind == ESnapStep::Icon || step.m_eKind == ESnapStep::Anim ||
           step.m_eKind == ESnapStep::Export;
}

long CountFrames(const CSnapCommand& command)
{
    long nFrames = 0;
    for (const CSnapStep& step : command.m_steps)
        nFrames += step.m_eKind == ESnapStep::Frames  ? step.m_nCount
                   : WritesPicture(step)              ? command.m_nSettleFrames
                   : step.m_eKind == ESnapStep::First ? CElementTurn::kFrames
                                                      : 0;
    return nFrames;
}

int CountPictures(const CSnapCommand& command)
{
    int nPictures = 0;
    for (const CSnapStep& step : command.m_steps)
        nPictures += WritesPicture(step);
    return nPictures;
}

int RunScript(const CSnapCommand& command, CHeadlessScreen& screen)
{
    CSnapProgress progress(CountFrames(command), CountPictures(command), !command.m_bQuiet && isatty(STDERR_FILENO));
    screen.RunUntilIdle();
    for (const CSnapStep& step : command.m_steps) {
        switch (step.m_eKind) {
        case ESnapStep::Key:
            for (int i = 0; i < step.m_nCount; ++i)
                screen.PostKeyDown(step.m_nCode, 1, step.m_nFlags);
            screen.RunUntilIdle();
            break;
        case ESnapStep::Edges:
        case ESnapStep::Cap:
            if (int nStatus = Thin(step, screen)) {
                progress.Clear();
                return nStatus;
            }
            break;
        case ESnapStep::Type:
            // Each character as its key would type it, after its key-down.
            for (char c : step.m_strPath)
                screen.PostMessage(WM_CHAR, static_cast<unsigned char>(c), KeyToLParam(1, 0));
            screen.RunUntilIdle();
            break;
        case ESnapStep::Move:
            screen.PostMouseMove(step.m_nFlags, step.m_nX, step.m_nY);
            screen.RunUntilIdle();
            break;
        case ESnapStep::Frames:
            RunFrames(screen, step.m_nCount, progress);
            break;
        case ESnapStep::Figure:
            if (int nStatus = ShowFigure(step, screen)) {
                progress.Clear();
                return nStatus;
            }
            break;
        case ESnapStep::Slice:
            if (theApp.m_pViewerWnd != nullptr && theApp.m_pViewerWnd->GetSafeHwnd() != nullptr)
                theApp.m_pViewerWnd->SetSlice(step.m_nCount != 0, step.m_fValue);
            break;
        case ESnapStep::Status:
            if (theApp.m_pViewerWnd != nullptr && theApp.m_pViewerWnd->GetSafeHwnd() != nullptr) {
                // The lines parted by a middle dot, as one line.
                std::string strLine = theApp.m_pViewerWnd->StatusText();
                for (size_t n = strLine.find('\n'); n != std::string::npos; n = strLine.find('\n', n))
                    strLine.replace(n, 1, " \xc2\xb7 ");
                progress.Clear();
                WriteStandardOutput(strLine + "\n");
            }
            break;
        case ESnapStep::First: {
            screen.PostKeyDown(step.m_nCode, 1, step.m_nFlags);
            screen.RunUntilIdle();
            // The turn's frames, as many as it takes: none when the figure
            // has no such elements.
            for (int i = 0; i < CElementTurn::kFrames; ++i) {
                CViewerWnd* pWnd = theApp.m_pViewerWnd;
                if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || !pWnd->ElementTurning())
                    break;
                RunFrames(screen, 1, progress);
            }
            break;
        }
        case ESnapStep::Stereo:
            if (theApp.m_pViewerWnd != nullptr && theApp.m_pViewerWnd->GetSafeHwnd() != nullptr)
                theApp.m_pViewerWnd->SetStereo(step.m_eStereo);
            break;
        case ESnapStep::View:
            if (theApp.m_pViewerWnd != nullptr && theApp.m_pViewerWnd->GetSafeHwnd() != nullptr)
                theApp.m_pViewerWnd->ApplyView(step.m_view);
            break;
        case ESnapStep::Anim:
            if (int nStatus =
                    WriteAnimation(screen, step.m_strPath, command.m_nSettleFrames, command.m_nFrameDelayMs, progress))
                return nStatus;
            break;
        case ESnapStep::Export:
            RunFrames(screen, command.m_nSettleFrames, progress);
            if (int nStatus = WriteExport(step, command.m_model, progress))
                return nStatus;
            break;
        case ESnapStep::Snap:
        case ESnapStep::Icon: {
            RunFrames(screen, command.m_nSettleFrames, progress);
            const int nIconSize = step.m_eKind == ESnapStep::Icon ? step.m_nCount : 0;
            if (int nStatus = WriteScreen(screen, step.m_strPath, nIconSize, progress))
                return nStatus;
            break;
        }
        }
    }
    return 0;
}

int Run(int argc, char** argv)
{
    CSnapCommand command;
    std::string strError;
    if (!ParseSnapCommand(argc - 1, argv + 1, &command, &strError)) {
        std::fputs(RefusalLine("vexlor-snap", strError).c_str(), stderr);
        return kExitBadArgument;
    }
    // A lost write is told when standard output is closed, at the end.
    if (command.m_bHelp) {
        WriteStandardOutput(kSnapUsage);
        return 0;
    }
    if (command.m_bVersion) {
        WriteStandardOutput("vexlor-snap " VEXLOR_VERSION "\n");
        return 0;
    }
    if (command.m_bListFigures) {
        WriteStandardOutput(FigureListing());
        return 0;
    }
    if (command.m_bDescribe)
        return Describe(command.m_describe);

    // PDF is drawn by cairo where the program has it.
    thePdfFormatter = FormatPdf;
    CHeadlessScreen screen(command.m_nWidth, command.m_nHeight);
    if (!theApp.InitInstance())
        return kExitFailed;
    return RunScript(command, screen);
}

} // namespace

int main(int argc, char** argv)
{
    theApp.m_pszExeName = "vexlor-snap";
    // A write to a closed pipe or past the file-size limit then fails with
    // the system's reason, like any other, instead of ending the program.
    IgnoreBrokenPipes();
    std::signal(SIGXFSZ, SIG_IGN);
    // A run stopped by the user leaves no half-written file behind.
    CSafeFile::RemoveUnfinishedOnSignal();
    // Every failure is one line and status 1: running out of memory too,
    // wherever it happens (the screen, the frames, the writing).
    int nStatus = kExitFailed;
    try {
        nStatus = Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor-snap: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexlor-snap: %s\n", e.what());
    }
    // Whatever was printed (the help, the version, the list, a picture sent
    // to -) and lost is a failure, said once.
    if (!CloseStandardOutput("vexlor-snap", nStatus == 0) && nStatus == 0)
        nStatus = kExitFailed;
    return nStatus;
}
