// The viewer in a browser page: the window is the page's canvas, drawn
// every 5 ms from the page's own event loop until Escape ends it.

#include <cstdio>
#include <new>
#include <vector>

#include "app/viewer_app.h"
#include "platform/web_backend.h"

CViewerApp theApp;

namespace {

// The figure keys, also offered as buttons for people with no keyboard.
std::vector<CWebKeyButton> FigureButtons()
{
    static const struct
    {
        char cKey;
        const char* pszName;
    } kFigures[] = {
        {'1', "16-cell"},
        {'2', "tesseract"},
        {'3', "tesseract and 16-cell compound"},
        {'4', "24-cell"},
        {'5', "600-cell"},
        {'6', "120-cell"},
        {'7', "5-cell"},
        {'8', "two linked great circles"},
        {'9', "four great hexagons"},
        {'0', "torus grid"},
        {'E', "icosahedral meridians"},
        {'R', "layered icosahedra"},
    };
    std::vector<CWebKeyButton> buttons;
    for (const auto& figure : kFigures)
        buttons.push_back(
            CWebKeyButton{static_cast<unsigned>(figure.cKey), std::string(1, figure.cKey), figure.pszName});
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
