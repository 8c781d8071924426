#pragma once

// Finding a figure from a few letters: the figures of the whole list
// (figure_index.h) ranked against a text as a user types it. A figure is
// looked for under every name it has: its name, its short file name, its
// diagram, its key (the twelve), the short names and classical names of
// common_names.h. The desktop's find line, the page's chooser and the
// "did you mean" of a refused name all rank the same way.
//
// Ranks, best first:
//   exact     the text names the figure (as --figure reads it) or equals one
//             of its names;
//   prefix    one of its names begins with the text;
//   words     every word of the text begins a word of one of its names
//             ("omnitrunc 120" for "omnitruncated 120-cell");
//   contains  one of its names holds the text;
//   close     a name, or its beginning, is a few letters' edit away
//             ("hexadecachron", "tesseratc").
// Within a rank, the closer spelling, then the shorter name, then the
// earlier place in the list come first.

#include <string>
#include <vector>

#include "app/command_line.h"

enum class EFigureMatch
{
    Exact,
    Prefix,
    Words,
    Contains,
    Close,
};

struct CFigureMatch
{
    int m_nIndex;             // place in the whole list; -1 for a figure it leaves out
    CFigureChoice m_choice;   // the figure, as ResolveFigureName gives it
    std::string m_strName;    // its name, "runcitruncated tesseract"
    std::string m_strGroup;   // "the twelve", "B4", ... as figure_index.h names them
    std::string m_strMatched; // the name of the figure the text matched ("proh", "x4x3o3x")
    EFigureMatch m_eMatch;
};

// "exact", "prefix", "words", "contains", "close".
const char* FigureMatchWord(EFigureMatch eMatch);

// The best nMax figures for the text, best first; none for an empty text
// or one that matches nothing.
std::vector<CFigureMatch> FindFigures(const char* pszText, int nMax);

// The name of the figure a text that names none most likely meant
// ("omnitrunc 120-cell" gives "omnitruncated 120-cell"), "" when nothing
// is close enough to offer.
std::string SuggestFigureName(const char* pszText);
