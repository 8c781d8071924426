#pragma once

#include "platform/wnd.h"

class CViewerWnd;

// The application: makes the full-screen viewer window at start-up and
// owns it until exit.
class CViewerApp : public CWinApp
{
public:
    CViewerWnd* m_pViewerWnd;
    // The program's name, which starts every message it gives on stderr.
    const char* m_pszExeName;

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
};

extern CViewerApp theApp;
