#pragma once

#include "app/options.h"
#include "framework/wnd.h"

class CFigureList;
class CViewerWnd;

// The application: makes the viewer window at start-up, as m_options say
// (full screen unless they say otherwise), and owns it until exit.
class CViewerApp : public CWinApp
{
public:
    CViewerWnd* m_pViewerWnd;
    // The program's name, which starts every message it gives on stderr.
    const char* m_pszExeName;
    CViewerOptions m_options; // set before InitInstance
    // Set before InitInstance: a catalogue that outlives the application,
    // for the window to borrow (see CViewerWnd::BorrowFigures); null, as
    // the viewer runs, for a catalogue of the window's own.
    CFigureList* m_pBorrowedFigures;

    CViewerApp();
    ~CViewerApp() override;

    // Makes and shows the window; on failure says why on stderr and
    // returns false, so the program ends with status 1.
    bool InitInstance() override;

private:
    // The steps of the start-up; std::bad_alloc passes out of it.
    bool CreateViewerWindow();
    // Says on stderr what failed and why; returns false.
    bool Fail(const char* pszWhat, const char* pszWhy) const;
    // Makes the window size of m_options no larger than the largest
    // screen, saying so when a window of that size was asked for.
    void FitWindowSizeToScreens();
    // Creates the window where m_options say: full screen, a window, or
    // another program's window.
    bool CreateInDisplay(LPCTSTR pszClass);
    // Gives the new window the speeds and the tour m_options and the
    // display ask for.
    void StartMoving();
};

extern CViewerApp theApp;
