#pragma once

// The browser page as the desktop. While a CWebPage lives, the window
// framework makes its window on the page's canvas (the element with the id
// "canvas"), whose size in device pixels is the screen's and follows the
// page. The page's own event loop drives the message loop, which never
// waits.

#include <memory>
#include <string>
#include <vector>

class CWndBackend;

// A key of the viewer that the page also offers as a button, for people
// with no keyboard: pressing the button sends the key's virtual-key code.
struct CWebKeyButton
{
    unsigned m_nVirtKey = 0;
    std::string m_strLabel;   // what the button says ("5")
    std::string m_strTooltip; // what it does ("600-cell")
    bool m_bShift = false;    // the key pressed with Shift
};

// A row of the page's legend: an input and what it does on the page.
struct CWebControlRow
{
    std::string m_strInput;  // "Space"
    std::string m_strEffect; // "back to the starting orientation; ..."
};

class CWebPage
{
public:
    CWebPage();
    ~CWebPage();
    CWebPage(const CWebPage&) = delete;
    CWebPage& operator=(const CWebPage&) = delete;

    // Puts the buttons on the page, in order, into one of its groups:
    // "figures" (the twelve), "steps" (from figure to figure), "view" (the
    // view keys a finger needs) or "look" (the ways of looking).
    void ShowKeyButtons(const std::vector<CWebKeyButton>& buttons, const char* pszGroup);
    // Writes the rows into the page's legend, in order.
    void ShowControls(const std::vector<CWebControlRow>& rows);

    // Starts the running application as RunWinApp does, InitInstance and
    // then the message loop, but returns at once: the loop runs once per
    // frame of the browser, taking the 5 ms ticks real time owes, all but
    // the last through pfnUnshownTick (a tick whose picture would never be
    // seen; null lets them go). When the application cannot start, or its
    // loop ends (the main window is destroyed, or memory runs out), the
    // frames stop and the page is told, with the exit status.
    void StartWinApp(void (*pfnUnshownTick)());

    // Tells the page that the viewer has ended with nExitCode; what it
    // wrote to stderr before says why.
    static void TellEnded(int nExitCode);

private:
    std::unique_ptr<CWndBackend> m_pBackend;
};
