#pragma once

// The desktop through SDL2. While a CSdlDesktop lives, the window framework
// makes its windows on the user's desktop. SDL's video starts when the
// screen size or the first window is asked for, once for the desktop's
// life; when it cannot (no display), GetSystemMetrics gives 0, CreateEx
// fails and GetLastWndError says "cannot open a display: " and SDL's
// reason, for every call until the desktop ends.

#include <memory>

class CWndBackend;

class CSdlDesktop
{
public:
    CSdlDesktop();
    ~CSdlDesktop();
    CSdlDesktop(const CSdlDesktop&) = delete;
    CSdlDesktop& operator=(const CSdlDesktop&) = delete;

private:
    std::unique_ptr<CWndBackend> m_pBackend;
};
