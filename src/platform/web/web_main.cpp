// The viewer in a browser page: the window is the page's canvas, drawn
// once per frame of the browser from the page's own event loop, at the
// desktop's speed. The page's legend is the viewer's table of controls,
// with the page's own words where a key does something else there. The
// page hands the viewer a view and a figure from its address (--view=VIEW
// and --figure=FIGURE as the program's arguments) and asks it for the
// current view and figure to keep the address up to date. Its chooser
// lists every figure as --list-figures does, ranks them against a text as
// it is typed (the desktop's finder), shows any figure a name or diagram
// names (the command line's one resolver; a refusal in the page's words),
// and names the figure shown with its diagram and counts.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/figure_finder.h"
#include "app/view_string.h"
#include "app/viewer/controls_help.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "base/quoted_text.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "platform/web/web_backend.h"
#include "render/figure_list.h"

CViewerApp theApp;

namespace {

// What a key does on the page where that differs from the desktop: the
// page is left by closing it, its full screen is the browser's, and its
// pictures are downloads.
struct CPageWording
{
    const char* m_pszInput;
    const char* m_pszEffect;
};

const CPageWording kPageWording[] = {
    {"F12, Print", "save the picture as a PNG file (F12 or the save button)"},
    {"Shift+F12", "save the picture as an SVG file (Shift+F12 or the SVG button)"},
    {"Ctrl+F12", "save a PDF: the desktop viewer's (the page saves SVG)"},
    {"M", "save an STL model: the desktop viewer's and vexlor-snap's"},
    {"Ctrl+C", "copy a link to this view (also the link button)"},
    {"/", "find a figure: the chooser's text field, with the best matches as you type"},
    {"Insert, Tab", "switch the mouse's rotations between the z and the w planes (Insert; Tab moves "
                    "between the page's buttons)"},
    {"F1, H", "show or hide these controls"},
    {"F11", "full screen on or off (also the full-screen button)"},
    {"Escape", "leave full screen"},
};

std::vector<CWebControlRow> PageControls()
{
    std::vector<CWebControlRow> rows;
    for (int i = 0; i < kControlHelpRows; ++i) {
        CWebControlRow row{kControlHelp[i].m_pszInput, kControlHelp[i].m_pszEffect};
        for (const CPageWording& wording : kPageWording)
            if (row.m_strInput == wording.m_pszInput)
                row.m_strEffect = wording.m_pszEffect;
        rows.push_back(row);
    }
    return rows;
}

// The figure keys, also offered as buttons that name their figures.
std::vector<CWebKeyButton> FigureButtons()
{
    std::vector<CWebKeyButton> buttons;
    for (const CFigureTableRow& row : kFigureTable)
        buttons.push_back(
            CWebKeyButton{static_cast<unsigned char>(row.m_cKey), std::string(1, row.m_cKey), row.m_pszName});
    return buttons;
}

// From figure to figure and group to group, for a finger with no PageDown.
std::vector<CWebKeyButton> StepButtons()
{
    return {
        {VK_PRIOR, "\xe2\x97\x80 figure", "the figure before (PageUp)"},
        {VK_NEXT, "figure \xe2\x96\xb6", "the next figure: the twelve, then the uniform family (PageDown)"},
        {'G', "\xe2\x97\x80 group", "the first figure of the group before (Shift+G)", true},
        {'G', "group \xe2\x96\xb6", "the first figure of the next group (G)"},
    };
}

// The ways of looking at a figure, each a key of the viewer.
std::vector<CWebKeyButton> LookButtons()
{
    return {
        {'V', "vertex", "a vertex to the middle, nearest the eye (V)"},
        {'B', "edge", "an edge to the middle, nearest the eye (B)"},
        {'F', "face", "a face to the middle, nearest the eye (F)"},
        {'C', "cell", "a cell to the middle, nearest the eye: it surrounds the picture (C)"},
        {'V', "vertex far", "a vertex to the middle, on the far side (Shift+V)", true},
        {'B', "edge far", "an edge to the middle, on the far side (Shift+B)", true},
        {'F', "face far", "a face to the middle, on the far side (Shift+F)", true},
        {'C', "cell far", "a cell to the middle, on the far side: small, in the middle (Shift+C)", true},
        {'S', "stereo", "stereo pairs: off, cross-eyed, parallel, red-cyan (S)"},
        {VK_OEM_MINUS, "eyes \xe2\x88\x92", "the eyes of a stereo pair closer together (-)"},
        {VK_OEM_PLUS, "eyes +", "the eyes of a stereo pair farther apart (=)"},
        {'K', "edges", "the edges by class: one class alone, all but one, or all (K)"},
        {'X', "slice", "the figure's section instead of the figure, or back (X)"},
        {VK_OEM_COMMA, "slice \xe2\x88\x92", "move the slice one way (,)"},
        {VK_OEM_PERIOD, "slice +", "move the slice the other way (.)"},
        {'D', "depth cap", "cut the edges far from the 4-D eye, or back (D)"},
        {VK_OEM_4, "cap \xe2\x88\x92", "the depth cap nearer to the 4-D eye ([)"},
        {VK_OEM_6, "cap +", "the depth cap farther from the 4-D eye (])"},
    };
}

// The keys a finger needs too: what they do, in a word or two.
std::vector<CWebKeyButton> ViewButtons()
{
    return {
        {VK_SPACE, "start", "back to the starting orientation (Space)"},
        {VK_HOME, "reset", "the whole view as it started (Home)"},
        {'P', "pause", "pause or resume the turning (P)"},
        {VK_UP, "\xe2\x86\xba z-w", "turn in the (z, w) plane one way (Up)"},
        {VK_DOWN, "\xe2\x86\xbb z-w", "turn in the (z, w) plane the other way (Down)"},
        {VK_INSERT, "z/w", "the mouse turns through w instead of z, or back (Insert)"},
        {'X', "slice", "draw the section by the 2-sphere across the eye's axis, or the figure again (X)"},
        {VK_OEM_COMMA, "slice \xe2\x86\x93", "move the slice down the eye's axis (,)"},
        {VK_OEM_PERIOD, "slice \xe2\x86\x91", "move the slice up the eye's axis (.)"},
    };
}

void TakeUnshownTick()
{
    if (theApp.m_pViewerWnd != nullptr)
        theApp.m_pViewerWnd->TakeUnshownTick();
}

std::string theStartViewError; // why the link's view was not opened, for the page

// The view a link opened the page with, from "--view=VIEW". A view that
// cannot be read is kept for the page to tell, and the viewer starts as
// usual.
void TakeStartView(int argc, char** argv)
{
    const char kOption[] = "--view=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) != 0)
            continue;
        std::string strError;
        if (ParseViewString(argv[i] + sizeof kOption - 1, &theApp.m_options.m_view, &strError)) {
            theApp.m_options.m_bView = true;
            // A figure of the uniform family is shown as the view goes in.
            if (theApp.m_options.m_view.m_nFigure >= 0)
                theApp.m_options.m_nFigureSlot = theApp.m_options.m_view.m_nFigure;
        } else {
            theStartViewError = strError;
        }
    }
}

CViewerWnd* LiveWindow()
{
    CViewerWnd* pWnd = theApp.m_pViewerWnd;
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd : nullptr;
}

std::string theViewText; // what the page's last call is given

std::string theStartFigure;      // the figure of the link the page was opened with ("--figure=NAME")
std::string theStartFigureError; // why it was not shown, for the page

void TakeStartFigure(int argc, char** argv)
{
    const char kOption[] = "--figure=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) == 0)
            theStartFigure = argv[i] + sizeof kOption - 1;
}

// Shows the figure a choice names, as the figure keys and PageDown show
// theirs; "" when it is shown, else why not.
std::string ShowChoice(CViewerWnd* pWnd, const CFigureChoice& choice)
{
    if (choice.m_nSlot >= 0) {
        pWnd->ShowCatalogueFigure(choice.m_nSlot);
        return std::string();
    }
    std::string strError;
    if (!pWnd->ShowUniformFigure(choice.m_uniform, &strError))
        return strError;
    return std::string();
}

// Why the text names no figure, in the page's words. A faulty diagram keeps
// the resolver's account of what is wrong with it; a text that names
// nothing at all is told so with the figure it most likely meant, and
// where the figures are on the page (the resolver's own account, which
// begins "give a key", names the command line's list).
std::string PageRefusal(const char* pszText, const std::string& strWhy)
{
    const std::string strQuoted = QuotedText(pszText);
    if (strWhy.rfind("give a key", 0) != 0)
        return "bad figure " + strQuoted + ": " + strWhy;
    std::string strLine = "no figure is called " + strQuoted;
    const std::string strMeant = SuggestFigureName(pszText);
    if (!strMeant.empty())
        strLine += "; did you mean '" + strMeant + "'?";
    return strLine + " Pick one from the list, or type a name, short name or diagram (600-cell, sadi, x3o3o5o).";
}

// Shows the figure pszText names by key, name or diagram, as --figure reads
// it; "" when it is shown, else the one line that says why not, in the
// page's words (see PageRefusal). The figure shown stays on a refusal.
std::string ShowNamedFigure(const char* pszText)
{
    CViewerWnd* pWnd = LiveWindow();
    if (pWnd == nullptr)
        return "the viewer has ended";
    CFigureChoice choice;
    std::string strWhy;
    if (!ResolveFigureNameQuietly(pszText, &choice, &strWhy))
        return PageRefusal(pszText, strWhy);
    return ShowChoice(pWnd, choice);
}

// Longer texts name no figure; the finder is not asked to rank them.
constexpr size_t kMaxFindText = 120;

// A field of a line of fields parted by tabs: no tab or line break in it.
std::string Field(std::string str)
{
    std::replace_if(
        str.begin(), str.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return str;
}

// The figure shown, for the page's chooser, as one line of fields parted
// by tabs: its place in the listing (the lines of vexlor_figure_listing
// counted from 0; -1 for a figure the list does not hold), the text the
// address names it by, its name, its diagram ("-" for one of the twelve
// and for the grand antiprism), and its vertices and edges before the
// edges are cut into arcs.
std::string ShownFigureFields(const CViewerWnd& wnd)
{
    CViewState figure;
    int nPlace = 0;
    std::string strDiagram = "-";
    int nVertices = 0;
    int nEdges = 0;
    if (wnd.m_uniform.m_pFigure != nullptr) {
        figure.m_nFigure = -1;
        figure.m_uniform = wnd.m_uniform.m_choice;
        const int nListIndex = wnd.m_uniform.m_choice.m_nListIndex;
        nPlace = nListIndex >= 0 ? CFigureList::kSlots + nListIndex : -1;
        strDiagram = wnd.m_uniform.m_choice.m_strDiagram;
        nVertices = wnd.m_uniform.m_nBaseVertices;
        nEdges = wnd.m_uniform.m_nBaseEdges;
    } else {
        figure.m_nFigure = wnd.m_pFigures->m_nCurrent;
        nPlace = figure.m_nFigure;
        const CFigure* pFigure = wnd.m_pFigures->m_apFigures[figure.m_nFigure];
        nVertices = pFigure->m_nBaseVertices;
        nEdges = pFigure->m_nBaseEdges;
    }
    return std::to_string(nPlace) + "\t" + FigureText(figure) + "\t" + wnd.ShownFigureName() + "\t" + strDiagram +
           "\t" + std::to_string(nVertices) + "\t" + std::to_string(nEdges);
}

} // namespace

// What the page's script calls (see share.js). Marked used so that the
// linker keeps and exports them.
extern "C" {

// The view of the picture on the canvas; "" once the viewer has ended.
__attribute__((used)) const char* vexlor_view_string()
{
    CViewerWnd* pWnd = LiveWindow();
    try {
        theViewText = pWnd != nullptr ? FormatViewString(pWnd->ShownView()) : std::string();
    } catch (const std::bad_alloc&) {
        theViewText.clear();
    }
    return theViewText.c_str();
}

// The picture on the canvas as an SVG document that carries its view (the
// page's "SVG" download); "" before the first picture, once the viewer has
// ended, or when memory runs out.
__attribute__((used)) const char* vexlor_svg_picture()
{
    CViewerWnd* pWnd = LiveWindow();
    std::string strError;
    try {
        if (pWnd == nullptr ||
            !pWnd->FormatShownExport(EExportKind::Svg, CModelOptions(), nullptr, &theViewText, &strError))
            theViewText.clear();
    } catch (const std::bad_alloc&) {
        theViewText.clear();
    }
    return theViewText.c_str();
}

// Why the view of the link the page was opened with was not opened; ""
// when it was, or when there was none.
__attribute__((used)) const char* vexlor_start_view_error()
{
    return theStartViewError.c_str();
}

// Puts the view pszView in; "" when it was, else why not.
__attribute__((used)) const char* vexlor_open_view(const char* pszView)
{
    try {
        CViewState view;
        std::string strError;
        CViewerWnd* pWnd = LiveWindow();
        if (pWnd == nullptr)
            theViewText = "the viewer has ended";
        else if (!ParseViewString(pszView, &view, &strError))
            theViewText = strError;
        else {
            pWnd->ApplyView(view);
            theViewText.clear();
        }
    } catch (const std::bad_alloc&) {
        theViewText = "out of memory";
    }
    return theViewText.c_str();
}

// Every figure, a line each, as --list-figures lists them: the twelve
// (KEY, FILE-NAME, NAME), then the uniform family by group (-, FILE-NAME,
// NAME, DIAGRAM, GROUP), parted by tabs.
__attribute__((used)) const char* vexlor_figure_listing()
{
    try {
        theViewText = FigureListing();
    } catch (const std::bad_alloc&) {
        theViewText.clear();
    }
    return theViewText.c_str();
}

// Shows the figure a name or diagram names; "" when it is shown, else why not.
__attribute__((used)) const char* vexlor_show_figure(const char* pszText)
{
    try {
        theViewText = ShowNamedFigure(pszText);
    } catch (const std::bad_alloc&) {
        theViewText = "out of memory";
    }
    return theViewText.c_str();
}

// The figures that best match a text as it is typed, best first, at most
// nMax (up to 50), a line each: the place in the listing (-1 for a figure
// the list leaves out), its name, its group, the name of it the text
// matched and how ("exact", "prefix", "words", "contains", "close"), parted
// by tabs. The desktop's find line ranks the same way.
__attribute__((used)) const char* vexlor_find_figures(const char* pszText, int nMax)
{
    try {
        theViewText.clear();
        if (std::strlen(pszText) <= kMaxFindText)
            for (const CFigureMatch& match : FindFigures(pszText, std::clamp(nMax, 0, 50)))
                theViewText += std::to_string(match.m_nIndex) + "\t" + Field(match.m_strName) + "\t" +
                               Field(match.m_strGroup) + "\t" + Field(match.m_strMatched) + "\t" +
                               FigureMatchWord(match.m_eMatch) + "\n";
    } catch (const std::bad_alloc&) {
        theViewText.clear();
    }
    return theViewText.c_str();
}

// Shows the figure on line nPlace of the listing (counted from 0); "" when
// it is shown, else why not.
__attribute__((used)) const char* vexlor_show_listed_figure(int nPlace)
{
    try {
        CViewerWnd* pWnd = LiveWindow();
        const int nTotal = CFigureList::kSlots + UniformFamilyCount();
        if (pWnd == nullptr) {
            theViewText = "the viewer has ended";
        } else if (nPlace < 0 || nPlace >= nTotal) {
            theViewText = "no figure at place " + std::to_string(nPlace) + " of the list (0 to " +
                          std::to_string(nTotal - 1) + ")";
        } else {
            CFigureChoice choice;
            if (nPlace < CFigureList::kSlots)
                choice.m_nSlot = nPlace;
            else
                choice.m_uniform = UniformFamilyMember(nPlace - CFigureList::kSlots);
            theViewText = ShowChoice(pWnd, choice);
        }
    } catch (const std::bad_alloc&) {
        theViewText = "out of memory";
    }
    return theViewText.c_str();
}

// A number that changes whenever another figure is shown (-1 once the
// viewer has ended): the page reads the figure's fields only then.
__attribute__((used)) int vexlor_shown_figure_number()
{
    CViewerWnd* pWnd = LiveWindow();
    return pWnd != nullptr ? pWnd->ShownFigureNumber() : -1;
}

// The figure shown (see ShownFigureFields); "" once the viewer has ended.
__attribute__((used)) const char* vexlor_shown_figure()
{
    CViewerWnd* pWnd = LiveWindow();
    try {
        theViewText = pWnd != nullptr ? ShownFigureFields(*pWnd) : std::string();
    } catch (const std::bad_alloc&) {
        theViewText.clear();
    }
    return theViewText.c_str();
}

// Why the figure of the link the page was opened with was not shown; ""
// when it was, or when there was none.
__attribute__((used)) const char* vexlor_start_figure_error()
{
    return theStartFigureError.c_str();
}

} // extern "C"

int main(int argc, char** argv)
{
    // The page lives as long as the browser shows it; main returns at
    // once and the page's event loop runs the viewer from then on.
    try {
        TakeStartView(argc, argv);
        TakeStartFigure(argc, argv);
        CWebPage* pPage = new CWebPage;
        pPage->ShowControls(PageControls());
        pPage->ShowKeyButtons(FigureButtons(), "figures");
        pPage->ShowKeyButtons(StepButtons(), "steps");
        pPage->ShowKeyButtons(ViewButtons(), "view");
        pPage->ShowKeyButtons(LookButtons(), "look");
        pPage->StartWinApp(TakeUnshownTick);
        // A link's figure is shown once the viewer runs, as the chooser
        // shows one: with a view as well, the figure takes the view's
        // place and the rest of the view stands; a figure that cannot be
        // shown leaves the start as it is, and the page tells why.
        if (!theStartFigure.empty())
            theStartFigureError = ShowNamedFigure(theStartFigure.c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: out of memory\n", stderr);
        CWebPage::TellEnded(1);
    }
    return 0;
}
