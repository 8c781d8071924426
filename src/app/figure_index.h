#pragma once

// Every figure the viewer lists, in one numbering: the twelve first (by
// slot), then the uniform family in its list's order (A4, B4, F4, H4, the
// prisms, the duoprisms, the antiprismatic prisms). PageDown steps through
// it, G jumps between its groups, the finder ranks it, a tour draws from it
// and the status line says where in it the figure shown stands.

#include <cstddef>
#include <string>

#include "app/command_line.h"

// How many figures are listed: 12 and the family's.
int FigureCount();

// The figure at a place of the list, 0 to FigureCount() - 1.
CFigureChoice FigureAt(int nIndex);
// The place of a figure, or -1 for one of the family the list leaves out
// (a duoprism of larger polygons, a diagram with no name).
int FigureIndexOf(const CFigureChoice& choice);

// The figure's name ("600-cell", "runcitruncated tesseract") and the name
// of its group: "the twelve", "A4", "B4", "F4", "H4", "prisms",
// "duoprisms", "antiprismatic prisms".
std::string FigureNameAt(int nIndex);
const char* FigureGroupAt(int nIndex);

// The groups in list order, and where each starts.
constexpr int kFigureGroups = 9;
const char* FigureGroupName(int nGroup);
int FigureGroupStart(int nGroup);
int FigureGroupOf(int nIndex);
// The first figure of the group nStep groups after (before, for nStep < 0)
// the group of nIndex, around the list's end; nIndex -1 counts as before
// the first group.
int FigureGroupStep(int nIndex, int nStep);

// "37/581 · B4 · runcitruncated tesseract": where a figure stands. For a
// figure the list leaves out (nIndex -1), its group and name alone. Written
// into the caller's buffer, cut to fit, so that a frame that names a new
// figure takes no memory; returns pszOut.
const char* FormatFigurePlace(char* pszOut, size_t nSize, int nIndex, const char* pszGroup, const char* pszName);
std::string FigurePlaceText(const CFigureChoice& choice);
