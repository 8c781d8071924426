#pragma once

// The command line of the viewer: how it shows itself (full screen, a
// window of its own, or an existing window such as a screen saver's) and
// which figure it starts on. Reading it needs no display, so --help,
// --version and every mistake are answered before any window is made.

#include <cstdint>
#include <string>

#include "app/view_string.h"

enum class EViewerDisplay
{
    FullScreen,   // a borderless window covering the screen
    Window,       // a decorated, resizable window of m_nWindowWidth x m_nWindowHeight
    ForeignWindow // draws into the existing window m_nForeignWindow, at its size
};

struct CViewerOptions
{
    static constexpr int kDefaultWindowWidth = 1280;
    static constexpr int kDefaultWindowHeight = 720;
    static constexpr int kMaxWindowSide = 16384;

    bool m_bHelp = false;
    bool m_bVersion = false;
    EViewerDisplay m_eDisplay = EViewerDisplay::FullScreen;
    // The window's size: the one it opens at with --window, and the one F11
    // leaves full screen for.
    int m_nWindowWidth = kDefaultWindowWidth;
    int m_nWindowHeight = kDefaultWindowHeight;
    int m_nFigureSlot = 0;
    uint64_t m_nForeignWindow = 0;
    // --view=STRING or a picture's view: where the viewer starts.
    bool m_bView = false;
    CViewState m_view;
};

// Reads the arguments after the program name. pszScreenSaverWindow is the
// value of XSCREENSAVER_WINDOW (null when unset), which --root draws into.
// Returns false with *pError naming the argument at fault and why, in one
// line; the caller then makes no window.
bool ParseViewerOptions(int argc, const char* const* argv, const char* pszScreenSaverWindow, CViewerOptions* pOptions,
                        std::string* pError);

// What --help prints: usage, every option, the figures and the controls.
std::string ViewerUsage();
// What --version prints: "vexlor " and the version, one line.
std::string ViewerVersion();
