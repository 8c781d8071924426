// The viewer in a browser page: the window is the page's canvas, drawn
// once per frame of the browser from the page's own event loop, at the
// desktop's speed. The page's legend is the viewer's table of controls,
// with the page's own words where a key does something else there. The
// page hands the viewer a view from its address (--view=VIEW as the
// program's argument) and asks it for the current view to keep the address
// up to date.

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/controls_help.h"
#include "app/view_string.h"
#include "app/viewer_app.h"
#include "app/viewer_wnd.h"
#include "figures/figure_table.h"
#include "platform/web_backend.h"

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

} // extern "C"

int main(int argc, char** argv)
{
    // The page lives as long as the browser shows it; main returns at
    // once and the page's event loop runs the viewer from then on.
    try {
        TakeStartView(argc, argv);
        CWebPage* pPage = new CWebPage;
        pPage->ShowControls(PageControls());
        pPage->ShowKeyButtons(FigureButtons(), true);
        pPage->ShowKeyButtons(ViewButtons(), false);
        pPage->StartWinApp(TakeUnshownTick);
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: out of memory\n", stderr);
        CWebPage::TellEnded(1);
    }
    return 0;
}
