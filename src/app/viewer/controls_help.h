#pragma once

// The viewer's controls in words, once: the help panel over the picture
// shows them, and so can any other place that lists them.

#include <string>

struct CControlHelpRow
{
    const char* m_pszInput;  // "mouse, left button"
    const char* m_pszEffect; // "3-D eye distance (up and down) and depth range (left and right)"
};

extern const CControlHelpRow kControlHelp[];
extern const int kControlHelpRows;

// The rows as lines, input and effect parted by a tab.
std::string ControlHelpText();
