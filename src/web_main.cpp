// The viewer in a browser page: the window is the page's canvas, drawn
// every 5 ms from the page's own event loop until Escape ends it.

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/viewer_app.h"
#include "figures/figure_table.h"
#include "platform/web_backend.h"

CViewerApp theApp;

namespace {

// The figure keys, also offered as buttons for people with no keyboard.
std::vector<CWebKeyButton> FigureButtons()
{
    std::vector<CWebKeyButton> buttons;
    for (const CFigureTableRow& row : kFigureTable)
        buttons.push_back(
            CWebKeyButton{static_cast<unsigned char>(row.m_cKey), std::string(1, row.m_cKey), row.m_pszName});
    return buttons;
}

} // namespace

int main()
{
    // The page lives as long as the browser shows it; main returns at
    // once and the page's event loop runs the viewer from then on.
    try {
        CWebPage* pPage = new CWebPage;
        pPage->ShowKeyButtons(FigureButtons());
        pPage->StartWinApp();
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: out of memory\n", stderr);
        CWebPage::TellEnded(1);
    }
    return 0;
}
