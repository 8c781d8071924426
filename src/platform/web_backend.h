#pragma once

// The browser page as the desktop. While a CWebPage lives, the window
// framework makes its window on the page's canvas (the element with the id
// "canvas"), whose size in device pixels is the screen's. The page's own
// event loop drives the message loop, which never waits.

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
};

class CWebPage
{
public:
    CWebPage();
    ~CWebPage();
    CWebPage(const CWebPage&) = delete;
    CWebPage& operator=(const CWebPage&) = delete;

    // Puts the buttons on the page, in order.
    void ShowKeyButtons(const std::vector<CWebKeyButton>& buttons);

    // Starts the running application as RunWinApp does, InitInstance and
    // then the message loop, but returns at once: the loop runs from a 5 ms
    // interval of the page. When the application cannot start, or its loop
    // ends (the main window is destroyed, or memory runs out), the interval
    // stops and the page is told, with the exit status.
    void StartWinApp();

    // Tells the page that the viewer has ended with nExitCode; what it
    // wrote to stderr before says why.
    static void TellEnded(int nExitCode);

private:
    std::unique_ptr<CWndBackend> m_pBackend;
};
