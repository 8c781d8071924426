/*
 * The viewer's controls as rows of an input and its effect, kept in one table, with their count
 * and the same rows joined into one text in table order.
 */
#include "app/viewer/controls_help.h"

const CControlHelpRow kControlHelp[] = {
    {"mouse, no button", "turning speeds: the pointer's offset from the centre"},
    {"mouse, left button", "3-D eye distance (up, down) and depth range (left, right)"},
    {"mouse, right button", "aperture (up, down)"},
    {"mouse, Shift", "position of the 4-D eye (up, down)"},
    {"1-9, 0, E, R", "choose a figure (digit row)"},
    {"PageDown / PageUp", "next / previous figure: the twelve, then the uniform family"},
    {"/", "find a figure by name, short name or diagram (Enter shows it, Escape closes)"},
    {"K", "thin a figure of the family: its edges one class alone, all but one, or all"},
    {"D", "4-D depth cap on or off: edges beyond it are cut, the near cells stand alone"},
    {"[ / ]", "move the depth cap nearer to / farther from the 4-D eye"},
    {"G / Shift+G", "first figure of the next / previous group (the twelve, A4 ... H4, prisms ...)"},
    {"Up / Down", "turning in the (z, w) plane, a step each press"},
    {"Space", "back to the starting orientation; the (z, w) turning stops"},
    {"Home, Backspace", "the whole view as it started: orientation, speeds, eye, range, aperture"},
    {"Insert, Tab", "switch the mouse's rotations between the z and the w planes"},
    {"P", "pause or resume the turning"},
    {"F12, Print", "save the picture as a PNG file in the pictures folder"},
    {"I", "show or hide the status line: figure, speeds, eye, range, aperture, 4-D eye"},
    {"Ctrl+C", "copy the view (a line that reopens it) and print it"},
    {"F1, H", "show or hide this help"},
    {"F11", "switch between full screen and a window"},
    {"Escape", "quit"},
};

// The count comes from the array's own size, so a row added to or removed from the table above
// needs no other change.
const int kControlHelpRows = static_cast<int>(sizeof kControlHelp / sizeof kControlHelp[0]);

std::string ControlHelpText()
{
    std::string strText;
    // Each row gives exactly one line, ending in '\n', so the text ends with a newline and holds
    // kControlHelpRows lines.
    for (const CControlHelpRow& row : kControlHelp) {
        strText += row.m_pszInput;
        // A tab parts input from effect, for example "P\tpause or resume the turning\n"; neither
        // text holds a tab of its own.
        strText += '\t';
        strText += row.m_pszEffect;
        strText += '\n';
    }
    return strText;
}
