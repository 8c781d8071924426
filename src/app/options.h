#pragma once

// The command line of the viewer: how it shows itself (full screen, a
// window of its own, or an existing window such as a screen saver's) and
// which figure it starts on. Reading it needs no display, so --help,
// --version and every mistake are answered before any window is made.

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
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
    static constexpr int kMaxWindowSide = kMaxPictureSide;
    // The fastest starting speed --turn takes, in radians a frame: what the
    // pointer reaches at the window's edge.
    static constexpr double kMaxTurnRate = 0.2;
    static constexpr int kMaxTourSeconds = 86400;

    bool m_bHelp = false;
    bool m_bVersion = false;
    EViewerDisplay m_eDisplay = EViewerDisplay::FullScreen;
    // The window's size: the one it opens at with --window, and the one F11
    // leaves full screen for.
    int m_nWindowWidth = kDefaultWindowWidth;
    int m_nWindowHeight = kDefaultWindowHeight;
    int m_nFigureSlot = 0;
    // A figure of the uniform family to start on instead of the slot's.
    bool m_bUniformFigure = false;
    CUniformChoice m_uniformFigure;
    bool m_bListFigures = false; // --list-figures: print every figure (FigureListing) and exit
    uint64_t m_nForeignWindow = 0;
    // --turn=RX,RY[,RZW]: the speeds the figure starts turning at, as the
    // pointer (RX, RY) and Up and Down (RZW) would set them.
    bool m_bTurn = false;
    double m_dTurnX = 0, m_dTurnY = 0, m_dTurnZW = 0;
    // --tour=SECONDS: another figure and other speeds every so often; 0 never.
    int m_nTourSeconds = -1; // -1: the display's default
    // --tour-figures=LIST: the places in the whole list a tour shows; empty
    // for the default (kDefaultTourFigures).
    std::vector<int> m_anTourFigures;
    // --seed=N: the tour's order and speeds; without it they differ from
    // run to run.
    bool m_bSeed = false;
    uint32_t m_nSeed = 0;
    // --view=STRING or a picture's view: where the viewer starts.
    bool m_bView = false;
    CViewState m_view;
};

// Reads the arguments after the program name. pszScreenSaverWindow is the
// value of XSCREENSAVER_WINDOW (null when unset), which --root draws into
// when it is the last of the display options. Returns false with *pError
// naming the argument at fault and why, in one line; the caller then makes
// no window.
bool ParseViewerOptions(int argc, const char* const* argv, const char* pszScreenSaverWindow, CViewerOptions* pOptions,
                        std::string* pError);

// What --help prints: usage, every option, the figures and the controls.
std::string ViewerUsage();
// What --version prints: "vexlor " and the version, one line.
std::string ViewerVersion();
