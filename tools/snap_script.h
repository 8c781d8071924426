#pragma once

// The command line of vexlor-snap: the screen size, the frames drawn before
// each picture, and the script of steps fed to the viewer in order. The
// grammar is told by kSnapUsage, which --help prints; --version prints the
// version, --list-figures the figures' keys and names and --describe a
// figure's counts instead of running anything.

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/view_string.h"

enum class ESnapStep
{
    Key,    // press m_nCode, m_nCount times
    Move,   // move the pointer to (m_nX, m_nY) holding m_nFlags (MK_*)
    Frames, // draw m_nCount frames
    Snap,   // draw the settle frames, then write the screen to m_strPath
    Icon,   // as Snap, but as a menu icon of m_nCount x m_nCount pixels
    Figure, // show the figure named m_strPath: one of the twelve by its key
            // m_nCode, or (m_nCode 0) one of the uniform family
    View,   // put the view m_view in: the next frame draws its picture
    Anim,   // draw the settle frames, each one frame of an animation in m_strPath
    Type,   // type the characters of m_strPath (WM_CHAR), as into the find line
    Edges,  // draw the edges of the classes in the mask m_nCode (edge_classes.h)
    Cap,    // the depth cap at m_fValue (m_nCount 1), or off (m_nCount 0)
};

struct CSnapStep
{
    ESnapStep m_eKind = ESnapStep::Frames;
    unsigned m_nCode = 0;
    int m_nCount = 0;
    int m_nX = 0;
    int m_nY = 0;
    unsigned m_nFlags = 0;
    float m_fValue = 0;
    std::string m_strPath;
    CUniformChoice m_uniform; // Figure: the family's figure, when m_nCode is 0
    CViewState m_view;
};

struct CSnapCommand
{
    bool m_bHelp = false;
    bool m_bVersion = false;
    bool m_bListFigures = false;
    bool m_bDescribe = false; // --describe=FIGURE: describe m_describe instead of running
    CFigureChoice m_describe;
    bool m_bQuiet = false; // no progress line, even on a terminal
    int m_nWidth = 1024;
    int m_nHeight = 768;
    int m_nSettleFrames = 1;
    int m_nFrameDelayMs = 5; // how long an animation shows each frame
    std::vector<CSnapStep> m_steps;
};

// The longest animation, in milliseconds: an animated WebP times its
// frames with a signed 32-bit number of milliseconds.
constexpr long long kMaxAnimationMs = 2147483647;

extern const char kSnapUsage[];

// Reads the arguments after the program name. Returns false with *pError
// saying which argument is wrong and why; nothing runs in that case.
bool ParseSnapCommand(int argc, const char* const* argv, CSnapCommand* pCommand, std::string* pError);
