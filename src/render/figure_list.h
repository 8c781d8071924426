#pragma once

#include "figures/figure_table.h"

class CDC;
class CFigure;

// The catalogue of the twelve figures the viewer can show, all built once
// when the viewer window is created, and the slot of the one on screen.
// Choosing another figure only stores a slot number. The pen table is built
// after the figures and destroyed after them, which ties the catalogue to
// the drawing: it lives here, beside the pens, and takes its slots from the
// figure table.
//
// The pens are one global table, so only one catalogue may live at a time;
// making a second while one lives stops the program (a second would build
// the pens over the first's and leave them to leak). One after another is
// fine.
class CFigureList
{
public:
    static constexpr int kSlots = kFigureSlots;

    CFigure* m_apFigures[kSlots]; // slot i holds the figure of row i of figures/figure_table.h
    int m_nCurrent;               // 0 to 11, written directly by the window's key handler

    // Builds the figures in slot order, then the pens. When memory runs out
    // the figures already built are freed and std::bad_alloc passes on.
    CFigureList();
    ~CFigureList();
    CFigureList(const CFigureList&) = delete;
    CFigureList& operator=(const CFigureList&) = delete;

    // Draws the current figure, leaving the device context's pen as it was.
    void DrawCurrent(CDC& dc);

    // Whether a catalogue lives now.
    static bool Exists();

private:
    void DestroyFigures();
};
